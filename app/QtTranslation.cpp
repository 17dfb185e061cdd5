#include "app/QtTranslation.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QPointer>
#include <QTabBar>
#include <QToolButton>
#include <QTranslator>

namespace {

/// Qt names the scroll arrows of a tab bar once, when the bar is made, and
/// leaves them alone on a language change: screen readers would go on
/// hearing the language the program started in.
void RenameTabBarArrows()
{
    for (QWidget* window : QApplication::topLevelWidgets())
        for (QTabBar* bar : window->findChildren<QTabBar*>()) {
            if (auto* left = bar->findChild<QToolButton*>(QStringLiteral("ScrollLeftButton")))
                left->setAccessibleName(QTabBar::tr("Scroll Left"));
            if (auto* right = bar->findChild<QToolButton*>(QStringLiteral("ScrollRightButton")))
                right->setAccessibleName(QTabBar::tr("Scroll Right"));
        }
}

} // namespace

bool ApplyQtTranslation(const QString& code)
{
    // One translator for the run, owned by the application object.
    static QPointer<QTranslator> translator;
    if (!translator)
        translator = new QTranslator(QCoreApplication::instance());
    QCoreApplication::removeTranslator(translator);
    bool loaded = true;
    if (code != QLatin1String("en")) {
        loaded = translator->load(QStringLiteral("qtbase_") + code, QLibraryInfo::path(QLibraryInfo::TranslationsPath));
        // Installing sends every widget a LanguageChange event: Qt's own
        // widgets re-text themselves.
        if (loaded)
            loaded = QCoreApplication::installTranslator(translator);
    }
    RenameTabBarArrows();
    return loaded;
}
