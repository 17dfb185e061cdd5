#pragma once

#include <QObject>
#include <QString>

class TImportThread;
class TManagerHost;
struct TImportSummary;

/// The text of the import summary shown after a successful GEDCOM import,
/// in the current language.
QString ImportSummaryText(const TImportSummary& summary);

/// Runs the tree manager's imports, one worker at a time: starts a
/// TImportThread for a file, follows its progress, cancels it, and tells
/// how it ended, and keeps a file handed over while a tree loads. It shows
/// nothing itself: the manager answers its signals with the progress
/// overlay and the dialogs.
class TImportController : public QObject
{
    Q_OBJECT
public:
    TImportController(TManagerHost& host, QObject* parent = nullptr);
    /// Cancels a running import (its partial file is removed); no signal is sent.
    ~TImportController() override;

    /// Starts importing `path` unless an import runs already. `overlayFirst`:
    /// the progress overlay is asked for (ShowOverlay) even when the import
    /// is refused because another runs.
    void Start(const QString& path, bool overlayFirst);
    /// While the tree view loads a tree, keeps `path` (the first one only;
    /// later ones are dropped) and returns true; otherwise false.
    bool HoldWhileLoading(const QString& path);
    /// The kept file, given up, once no tree loads; empty before that.
    QString TakeHeld();
    /// Cancels the running import; Cancelled follows.
    void Cancel();

    /// The running or last finished worker, or null.
    TImportThread* Current() const { return FThread; }
    /// True while a worker runs.
    bool Running() const;

    /// The pause after the import's last progress step, in milliseconds.
    int FinalPauseMs = 200;

signals:
    /// The progress overlay is wanted ("Cancel" calls Cancel).
    void ShowOverlay();
    /// A progress step, with its text.
    void ProgressChanged(int value, int maximum, const QString& text);
    /// The worker failed (the overlay goes).
    void Failed();
    /// The worker succeeded (the overlay goes and the listing follows).
    void Succeeded();
    /// The worker has ended and nobody cancelled it: `notSupported` when
    /// the file could not be imported, otherwise `summary`, the text to show
    /// for a GEDCOM import (empty for others).
    void Finished(bool notSupported, const QString& summary);
    /// The import was cancelled (the overlay goes).
    void Cancelled();

private:
    void WorkerFinished(quint64 generation);

    TManagerHost& FHost;
    TImportThread* FThread = nullptr;
    bool FCancelled = false;
    quint64 FGeneration = 0;
    QString FHeld;
};
