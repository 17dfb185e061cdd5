#include <QByteArray>
#include <QLockFile>
#include <QMessageBox>
#include <QStringList>

#include <cstdio>
#include <memory>
#include <stdexcept>

#include "app/Application.h"
#include "app/MainFrm.h"
#include "app/QtTranslation.h"
#include "manager/ManagerStyleFrm.h"
#include "app/SingleInstance.h"
#include "app/Wiring.h"
#include "person/PersonFrm.h"
#include "settings/LangUtils.h"
#include "settings/SettingsFrm.h"
#include "store/TreeUtils.h"
#include "treeview/TreeAccessible.h"
#include "treeview/TreeStyle.h"

namespace {

/// True when Qt can reach a display: an X server, a Wayland compositor, or a
/// platform plugin chosen explicitly (offscreen, vnc, ...).
bool HasDisplay()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY")
        || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        || !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

} // namespace

int main(int argc, char* argv[])
{
    // 1. The data folder comes first; without it nothing can be stored.
    QString dataDirError;
    try {
        TreeUtils::ResolveDataDir();
    } catch (const std::exception& e) {
        dataDirError = QString::fromUtf8(e.what());
    }
    if (!dataDirError.isEmpty()) {
        std::fprintf(stderr, "velmora: %s\n", dataDirError.toLocal8Bit().constData());
        if (HasDisplay()) {
            QApplication app(argc, argv);
            QMessageBox::critical(nullptr, QStringLiteral("Velmora"), dataDirError);
        }
        return 1;
    }

    if (!HasDisplay()) {
        std::fprintf(stderr,
                     "velmora: no display found; run it under Xvfb: "
                     "xvfb-run -s \"-screen 0 1280x800x24\" %s\n",
                     argc > 0 ? argv[0] : "velmora");
        return 1;
    }

    // 2. Title and GUI toolkit.
    TApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velmora"));
    QApplication::setApplicationDisplayName(QStringLiteral("Velmora"));
    QApplication::setApplicationVersion(QStringLiteral(VELMORA_VERSION));
    QApplication::setQuitOnLastWindowClosed(false);

    // 3. Hand the command line to a running instance, or become the
    // running instance. The lock keeps two starts at the same moment from
    // both deciding to be the first.
    const QString eventName = QString::fromLatin1(SingleInstanceEventName);
    const QStringList arguments = QApplication::arguments().mid(1);
    std::unique_ptr<TSingleInstance> listener;
    {
        const QString dir = UserTempDir();
        std::unique_ptr<QLockFile> lock;
        if (!dir.isEmpty()) {
            lock = std::make_unique<QLockFile>(dir + QLatin1Char('/') + eventName + QStringLiteral(".lock"));
            lock->tryLock(5000);
        }
        if (SignalRunningInstance(eventName, arguments))
            return 0;
        listener = std::make_unique<TSingleInstance>(eventName);
    }

    // 4. The windows. The later windows of the program are created here in
    // their order, after the main window.
    InstallTreeAccessibility();
    TMainForm mainForm;
    // The main window has chosen the language; Qt's own dialogs follow it.
    ApplyQtTranslation(LanguageCode());
    // The tree style lives in the template the drawing copies from; it is
    // read from the settings once, before anything is drawn.
    LoadTreeStyle(TreeStyle(), mainForm.Settings());
    TPersonForm personForm(mainForm.Edits(), mainForm.Settings());
    WirePersonForm(mainForm, personForm);
    TSettingsForm settingsForm(mainForm.Settings());
    WireSettingsForm(mainForm, settingsForm);
    // The manager style window, last: its stored style is in place before
    // the first show lists the tree boxes.
    TManagerStyleForm managerStyleForm(mainForm.Settings());
    WireWindows(mainForm, managerStyleForm);
    // One place re-texts every window when the language changes.
    TProgramWindows windows;
    windows.Main = &mainForm;
    windows.Settings = &settingsForm;
    windows.ManagerStyle = &managerStyleForm;
    windows.Person = &personForm;
    WireLanguage(windows);
    listener->Activate = [&mainForm] { mainForm.ActivateFromSecondStart(); };
    listener->HandOver = [&mainForm](const QString& path) { mainForm.InstanceFiles(path); };

    // 5. The event loop shows the main window; closing it ends the loop.
    QObject::connect(&mainForm, &TMainForm::Closed, &app, &QApplication::quit, Qt::QueuedConnection);
    mainForm.show();
    const int result = TApplication::exec();

    // 6. Stop listening; nothing waits for the listener.
    listener->Stop();
    return result;
}
