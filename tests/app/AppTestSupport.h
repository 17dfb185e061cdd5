#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

#include <memory>

#include "DialogAnswer.h"
#include "TestSupport.h"

/// Path of the real program built beside the tests.
inline QString ProgramPath()
{
    return QStringLiteral(VELMORA_PROGRAM_PATH);
}

/// Environment for a child process of the program: the test's scratch HOME
/// and temporary folder, the offscreen platform.
inline QProcessEnvironment ChildEnvironment(const QString& home, const QString& tmp)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    env.insert(QStringLiteral("XDG_DOCUMENTS_DIR"), home + QStringLiteral("/Documents"));
    env.insert(QStringLiteral("TMPDIR"), tmp);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    return env;
}

