#include <QApplication>
#include <QByteArray>

#include <cstdio>

#include "app/MainFrm.h"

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
    if (!HasDisplay()) {
        std::fprintf(stderr,
                     "velmora: no display found; run it under Xvfb: "
                     "xvfb-run -s \"-screen 0 1280x800x24\" %s\n",
                     argc > 0 ? argv[0] : "velmora");
        return 1;
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velmora"));
    QApplication::setApplicationVersion(QStringLiteral(VELMORA_VERSION));

    TMainForm mainForm;
    mainForm.show();
    return QApplication::exec();
}
