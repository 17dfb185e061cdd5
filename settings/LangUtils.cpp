/*
 * Keeps the current interface language and a copy of its text table in one process-wide state
 * reached through State(). SelectLanguage is the only writer: it resolves the number, copies the
 * built-in table from LangTableOf into the state, then emits LanguageChanged, so windows reacting
 * to it read the new texts through Lang or CurrentLangTable.
 */
#include "settings/LangUtils.h"

#include <QLocale>

#include "settings/LangTables.h"

namespace {

// Starts as English, so Lang works before the first SelectLanguage; Table is a copy, so its
// address stays fixed while its texts are replaced.
struct TLangState
{
    int Number = LangEnglish;
    TLangTable Table = LangEnTable();
};

TLangState& State()
{
    static TLangState state;
    return state;
}

} // namespace

const TLangTable& LangTableOf(int number)
{
    switch (number) {
    case LangGerman:
        return LangDeTable();
    case LangFrench:
        return LangFrTable();
    case LangSpanish:
        return LangEsTable();
    default:
        return LangEnTable();
    }
}

int LanguageNumberForCode(const QString& code)
{
    const QString lower = code.toLower();
    if (lower == QLatin1String("de"))
        return LangGerman;
    if (lower == QLatin1String("fr"))
        return LangFrench;
    if (lower == QLatin1String("es"))
        return LangSpanish;
    return LangEnglish;
}

int SystemLanguage()
{
    const QLocale locale;
    return LanguageNumberForCode(QLocale::languageToCode(locale.language(), QLocale::ISO639Part1));
}

void SelectLanguage(int number)
{
    // Numbers outside 1-4, such as 0 or 7, fall back to the system language.
    if (number < LangEnglish || number > LangSpanish)
        number = SystemLanguage();
    TLangState& state = State();
    state.Number = number;
    state.Table = LangTableOf(number);
    // Emitted only after both fields are set, so slots see the new number and texts.
    emit LanguageNotifier().LanguageChanged(number);
}

int CurrentLanguage()
{
    return State().Number;
}

QString LanguageCode()
{
    switch (State().Number) {
    case LangGerman:
        return QStringLiteral("de");
    case LangFrench:
        return QStringLiteral("fr");
    case LangSpanish:
        return QStringLiteral("es");
    default:
        return QStringLiteral("en");
    }
}

const TLangTable& CurrentLangTable()
{
    return State().Table;
}

const QString& Lang(TLangKey key)
{
    return State().Table[static_cast<size_t>(key)];
}

QString LanguageDisplayName(int number)
{
    switch (number) {
    case LangEnglish:
        return QStringLiteral("English");
    case LangGerman:
        return QStringLiteral("Deutsch");
    case LangFrench:
        return QStringLiteral("Français");
    case LangSpanish:
        return QStringLiteral("Español");
    default:
        return QString();
    }
}

TLanguageNotifier& LanguageNotifier()
{
    static TLanguageNotifier notifier;
    return notifier;
}
