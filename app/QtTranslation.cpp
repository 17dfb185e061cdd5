#include "app/QtTranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

bool ApplyQtTranslation(const QString& code)
{
    // One translator for the run, owned by the application object.
    static QPointer<QTranslator> translator;
    if (!translator)
        translator = new QTranslator(QCoreApplication::instance());
    QCoreApplication::removeTranslator(translator);
    if (code == QLatin1String("en"))
        return true;
    if (!translator->load(QStringLiteral("qtbase_") + code, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    // Installing sends every widget a LanguageChange event: Qt's own
    // widgets re-text themselves.
    return QCoreApplication::installTranslator(translator);
}
