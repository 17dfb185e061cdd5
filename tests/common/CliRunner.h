#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

/// Result of one run of the real velmora-cli program.
struct TCliResult
{
    int ExitCode = -1;
    QByteArray Out;
    QByteArray Err;
};

/// Path of the velmora-cli program built beside the tests.
inline QString CliPath()
{
    return QStringLiteral(VELMORA_CLI_PATH);
}

/// Runs velmora-cli with `args`, waiting at most `timeoutMs`.
inline TCliResult RunCli(const QStringList& args, int timeoutMs = 60000)
{
    QProcess p;
    p.start(CliPath(), args);
    TCliResult r;
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.ExitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.Out = p.readAllStandardOutput();
    r.Err = p.readAllStandardError();
    return r;
}
