/*
 * Keeps one running instance per user. A later start connects to a local socket in the user's
 * private temporary folder, writes its arguments to a hand-over file and sends one byte. The
 * running TSingleInstance accepts the connection and reacts once per connection: it calls Activate
 * and passes the file's first line to HandOver. The socket and the file both derive from the same
 * name and from UserTempDir(), so an empty folder turns off both sides. The file is written before
 * the byte is sent, because the listener reads the file as soon as the byte arrives.
 */
#include "app/SingleInstance.h"

#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTextStream>

#include <memory>

#include "store/TreeUtils.h"

namespace {

QString SocketPath(const QString& name)
{
    const QString dir = UserTempDir();
    // An empty folder gives an empty path, which callers take to mean that single-instance
    // handling is off.
    return dir.isEmpty() ? QString() : dir + QLatin1Char('/') + name + QStringLiteral(".sock");
}

} // namespace

QString UserTempDir()
{
    return TreeUtils::PrivateTempDir();
}

QString HandOverFilePath(const QString& name)
{
    const QString dir = UserTempDir();
    return dir.isEmpty() ? QString() : dir + QLatin1Char('/') + name;
}

bool SignalRunningInstance(const QString& name, const QStringList& arguments)
{
    const QString socketPath = SocketPath(name);
    if (socketPath.isEmpty())
        return false;
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    // No answer within two seconds counts as no running instance.
    if (!socket.waitForConnected(2000))
        return false;
    if (!arguments.isEmpty()) {
        const QString path = HandOverFilePath(name);
        QFile::remove(path);
        QFile f(path);
        if (f.open(QIODevice::WriteOnly | QIODevice::Text)) {
            QTextStream out(&f);
            // The running instance has a working folder of its own: a
            // relative path would name another file there, or none.
            for (const QString& a : arguments)
                out << (a.isEmpty() ? a : QFileInfo(a).absoluteFilePath()) << '\n';
        }
    }
    // The signal itself: one byte, read by the listener.
    socket.write("1");
    // The result of the wait is not checked: once connected, the function returns true.
    socket.waitForBytesWritten(2000);
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(1000);
    return true;
}

TSingleInstance::TSingleInstance(const QString& name, QObject* parent)
    : QObject(parent)
    , FEventName(name)
{
    const QString socketPath = SocketPath(name);
    if (socketPath.isEmpty())
        return;
    FServer = new QLocalServer(this);
    // Only the current user may connect.
    FServer->setSocketOptions(QLocalServer::UserAccessOption);
    if (!FServer->listen(socketPath)) {
        // An endpoint that nobody answers on (SignalRunningInstance found
        // no instance) is left over from an instance that did not end
        // cleanly.
        QLocalServer::removeServer(socketPath);
        FServer->listen(socketPath);
    }
    connect(FServer, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* s = FServer->nextPendingConnection()) {
            connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
            // The flag is shared by the readyRead handler and the direct call below, so each
            // connection reaches Signalled at most once, even when more bytes arrive later.
            auto handled = std::make_shared<bool>(false);
            auto onSignal = [this, s, handled] {
                if (*handled || s->bytesAvailable() <= 0)
                    return;
                *handled = true;
                s->readAll();
                Signalled();
            };
            connect(s, &QLocalSocket::readyRead, this, onSignal);
            // This direct call handles bytes that were already buffered before the readyRead
            // connection was made.
            onSignal();
        }
    });
}

TSingleInstance::~TSingleInstance()
{
    Stop();
}

bool TSingleInstance::Listening() const
{
    return FServer && FServer->isListening();
}

void TSingleInstance::Stop()
{
    if (FServer)
        FServer->close();
}

void TSingleInstance::Signalled()
{
    if (Activate)
        Activate();
    const QString path = HandOverFilePath(FEventName);
    if (path.isEmpty() || !QFileInfo::exists(path))
        return;
    QStringList lines;
    {
        QFile f(path);
        if (f.open(QIODevice::ReadOnly | QIODevice::Text)) {
            QTextStream in(&f);
            while (!in.atEnd())
                lines << in.readLine();
        }
    }
    // The file is removed after reading, so a later signal without arguments does not reuse these
    // lines.
    QFile::remove(path);
    // Only the first line is passed on; any further lines are read and then dropped.
    if (!lines.isEmpty() && HandOver)
        HandOver(lines.first());
}
