/*
 * Computes and applies window geometry from the settings keys built from name plus Left, Top,
 * Width, Height and WindowState. PlacementRect is the pure rule. RestoreFormPlacement reads the
 * keys, applies the rectangle and then the maximised state. StoreFormPlacement writes the geometry
 * only for a normal window, so a maximised window keeps its earlier normal rectangle.
 */
#include "widgets/FormPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <cmath>

#include "settings/Settings.h"

QRect PlacementRect(const TStoredPlacement& stored, const QSize& current, const QSize& screen)
{
    if (stored.Left == -1) {
        // A first start on a screen smaller than the window's default size
        // shrinks the window to the screen, so no part of it starts outside.
        const QSize size = current.boundedTo(screen);
        // E.g. an 800 by 600 window on a 1920 by 1080 screen goes to (560, 240); a 1200 by 900
        // window on a 1024 by 768 screen shrinks to 1024 by 768 at (0, 0).
        const int left = static_cast<int>(std::lround(screen.width() / 2.0 - size.width() / 2.0));
        const int top = static_cast<int>(std::lround(screen.height() / 2.0 - size.height() / 2.0));
        return {left, top, size.width(), size.height()};
    }
    QRect r(stored.Left, stored.Top, stored.Width, stored.Height);
    // The window is only pulled back when its edge is at or past the far edge; e.g. left 2000 with
    // width 800 on a 1920 px screen becomes 1120, while left 1900 stays where it is.
    if (r.left() >= screen.width())
        r.moveLeft(screen.width() - r.width());
    if (r.top() >= screen.height())
        r.moveTop(screen.height() - r.height());
    return r;
}

static QSize ScreenSize()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // A fixed size is used when Qt reports no primary screen.
    return screen ? screen->size() : QSize(1024, 768);
}

void RestoreFormPlacement(QWidget& form, TAppSettings& settings, const QString& name)
{
    TStoredPlacement stored;
    stored.Left = settings.GetInteger(name + QStringLiteral("Left"), -1);
    // The other keys are read only when a left is stored; each falls back to the window's current
    // value.
    if (stored.Left != -1) {
        stored.Top = settings.GetInteger(name + QStringLiteral("Top"), form.y());
        stored.Width = settings.GetInteger(name + QStringLiteral("Width"), form.width());
        stored.Height = settings.GetInteger(name + QStringLiteral("Height"), form.height());
    }
    const QRect r = PlacementRect(stored, form.size(), ScreenSize());
    form.resize(r.size());
    form.move(r.topLeft());
    // On a first start the window state is left untouched.
    if (stored.Left == -1)
        return;
    const bool maximised = settings.GetBoolean(name + QStringLiteral("WindowState"), form.isMaximized());
    form.setWindowState(maximised ? (form.windowState() | Qt::WindowMaximized)
                                  : (form.windowState() & ~Qt::WindowMaximized));
}

void StoreFormPlacement(QWidget& form, TAppSettings& settings, const QString& name)
{
    const Qt::WindowStates state = form.windowState();
    // Minimised and full-screen windows also skip the rectangle, so the last normal one is kept.
    const bool normal = !(state & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen));
    if (normal) {
        settings.SetInteger(name + QStringLiteral("Left"), form.x());
        settings.SetInteger(name + QStringLiteral("Top"), form.y());
        settings.SetInteger(name + QStringLiteral("Width"), form.width());
        settings.SetInteger(name + QStringLiteral("Height"), form.height());
    }
    settings.SetBoolean(name + QStringLiteral("WindowState"), form.isMaximized());
}
