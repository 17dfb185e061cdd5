/*
 * Two subcommands, "date" and "lifedates", that show how the program stores and displays date
 * texts without opening a tree. Both parse their arguments with TCliArgs from the same display
 * option lists. Both then call ApplyDisplayOptions, which sets the language and the date display
 * settings before anything is formatted or printed. "date" prints the re-written text and the
 * display, or with --file the stored text, the reading and the display. "lifedates" prints the
 * person box lines for a birth and a death text. Each command enters the shared table through
 * VELMORA_CLI_COMMAND during static initialisation.
 */
#include "CliCommand.h"

#include "gedcom/GedComDate.h"
#include "gedcom/GedComUtils.h"
#include "settings/LangUtils.h"

namespace {

// Options shared by both commands; each command appends its own extra options to copies of these
// lists.
const QStringList DisplayValueOptions = {QStringLiteral("--lang"), QStringLiteral("--separator")};
const QStringList DisplayFlagOptions = {QStringLiteral("--month-before"), QStringLiteral("--numeric-months")};

/// Sets the language and the three display options from the command line,
/// exactly as the tree style sets them in the program.
void ApplyDisplayOptions(const TCliArgs& args)
{
    // Lowercased so "--lang FR" selects LangFrench like "fr"; without the option the language is
    // English.
    const QString lang = args.Value(QStringLiteral("--lang"), QStringLiteral("en")).toLower();
    int number = 0;
    if (lang == QLatin1String("en"))
        number = LangEnglish;
    else if (lang == QLatin1String("de"))
        number = LangGerman;
    else if (lang == QLatin1String("fr"))
        number = LangFrench;
    else if (lang == QLatin1String("es"))
        number = LangSpanish;
    else
        throw ECliUsage(QStringLiteral("--lang takes en, de, fr or es, not %1").arg(lang).toStdString());
    // An unsupported language throws above, before the language or any display setting is changed.
    SelectLanguage(number);
    MonthBeforeDay = args.Has(QStringLiteral("--month-before"));
    // Long month names are the default; only --numeric-months turns them off.
    LongMonthNames = !args.Has(QStringLiteral("--numeric-months"));
    // Without --separator the separator is ".".
    DateSeparator = args.Value(QStringLiteral("--separator"), QStringLiteral("."));
}

QString ReadingName(TFileDateReading reading)
{
    switch (reading) {
    case TFileDateReading::Kept:
        return QStringLiteral("kept");
    case TFileDateReading::Normalised:
        return QStringLiteral("normalised");
    case TFileDateReading::Changed:
        return QStringLiteral("changed");
    // NotADate falls through to the final return, which also covers any value outside the listed
    // cases.
    case TFileDateReading::NotADate:
        break;
    }
    return QStringLiteral("not a date");
}

int RunDate(const QStringList& arguments)
{
    // --file is added only here, so "lifedates" rejects it as an unknown option.
    const TCliArgs args(arguments, DisplayValueOptions, DisplayFlagOptions + QStringList{QStringLiteral("--file")});
    // Exactly one text; a date with spaces must reach the program as a single argument.
    args.ExpectPositional(1, 1);
    ApplyDisplayOptions(args);
    const QString text = args.Positional()[0];
    if (args.Has(QStringLiteral("--file"))) {
        // As the import reads a file's DATE value: what it stores, how, and how that shows.
        QString stored;
        // The display line is formatted from the stored text that ReadFileDate fills in, not from
        // the input as typed.
        const TFileDateReading reading = ReadFileDate(text, &stored);
        CliPrint(stored + QLatin1Char('\n'));
        CliPrint(ReadingName(reading) + QLatin1Char('\n'));
        CliPrint(FormatDisplayDate(stored) + QLatin1Char('\n'));
        return 0;
    }
    // The first line is the text parsed into a date value and written back; the second line
    // formats the original text, not the re-written one.
    const auto value = TGEDCOMDateValue::CreateFromString(nullptr, nullptr, text);
    CliPrint(value->StringValue() + QLatin1Char('\n'));
    CliPrint(FormatDisplayDate(text) + QLatin1Char('\n'));
    return 0;
}

int RunLifeDates(const QStringList& arguments)
{
    const TCliArgs args(arguments,
                        DisplayValueOptions + QStringList{QStringLiteral("--birth-prefix"),
                                                          QStringLiteral("--death-prefix")},
                        DisplayFlagOptions);
    // Birth text first, death text second.
    args.ExpectPositional(2, 2);
    ApplyDisplayOptions(args);
    // Without the prefix options both prefixes are empty strings, the fallback of Value.
    CliPrint(LifeDatesText(args.Positional()[0], args.Positional()[1],
                           args.Value(QStringLiteral("--birth-prefix")),
                           args.Value(QStringLiteral("--death-prefix")))
             + QLatin1Char('\n'));
    return 0;
}

} // namespace

// The macro builds a static bool whose name contains the line number, so the two registrations on
// different lines do not collide.
VELMORA_CLI_COMMAND("date",
                    "TEXT [--file] [--lang en|de|fr|es] [--month-before] [--numeric-months] [--separator S]",
                    "Prints a stored date text as the program re-writes it, then as it displays it. With --file, "
                    "reads TEXT as a GEDCOM file's DATE value: prints the stored text, the reading (kept, "
                    "normalised, changed, not a date) and the display.",
                    RunDate);
VELMORA_CLI_COMMAND("lifedates",
                    "BIRTH DEATH [--lang en|de|fr|es] [--month-before] [--numeric-months] [--separator S] "
                    "[--birth-prefix P] [--death-prefix P]",
                    "Prints the birth and death lines of a person box for two stored date texts.",
                    RunLifeDates);
