#pragma once

#include <QString>

/// Makes Qt's own texts (standard buttons, file and input dialogs, context
/// menus of edit fields) speak the language with code `code` ("de", "fr",
/// "es"): loads Qt's translation "qtbase_<code>" from Qt's translations
/// folder and keeps it installed until the next call. "en" removes it.
/// Texts Qt sets only once (the scroll arrows of tab bars) are set again.
/// Returns false when the translation for a language other than English
/// cannot be found or loaded; Qt then stays English. Main thread only,
/// once a QCoreApplication exists.
bool ApplyQtTranslation(const QString& code);
