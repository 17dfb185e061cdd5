#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QLocalServer;

/// The fixed name shared by every instance of the program: the name of the
/// signal and of the hand-over file.
inline constexpr char SingleInstanceEventName[] = "5f3c9a2e-8d41-4b7a-9c06-2e7f1a4d8b35";

/// The user's own temporary folder for the single-instance files: a folder
/// "velmora-<uid>" in the system temporary folder (TMPDIR), created with
/// access for the owner only. Empty when it cannot be made safe (it exists
/// and belongs to someone else, or is not a real folder); single-instance
/// handling is then off.
QString UserTempDir();

/// Path of the hand-over file (`name` in UserTempDir(), no extension).
QString HandOverFilePath(const QString& name);

/// Signals an instance of this user that is already running. When one
/// runs and `arguments` is not empty, first writes the arguments, one per
/// line in order and made absolute against this process's working folder,
/// into the hand-over file (replacing an old one). Returns
/// true when a running instance was signalled; false when none runs (or the
/// temporary folder cannot be used).
bool SignalRunningInstance(const QString& name, const QStringList& arguments);

/// The running instance's listener. Listens for later starts of the program
/// by the same user; on each signal it runs the activation step on the main
/// thread: `Activate`, then, if the hand-over file exists, reads its lines,
/// deletes it and passes the first line (if any) to `HandOver`. Lives in
/// the main thread's event loop, so stopping the program never waits for it.
class TSingleInstance : public QObject
{
    Q_OBJECT
public:
    /// Starts listening at once under `name`. A stale endpoint left by an
    /// instance that ended abnormally is replaced.
    TSingleInstance(const QString& name, QObject* parent = nullptr);
    ~TSingleInstance() override;

    const QString& EventName() const { return FEventName; }
    /// True when the listener is up.
    bool Listening() const;

    std::function<void()> Activate;
    std::function<void(const QString&)> HandOver;

    /// Stops listening (the endpoint is removed).
    void Stop();

private:
    void Signalled();

    QString FEventName;
    QLocalServer* FServer = nullptr;
};
