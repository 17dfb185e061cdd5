// Date figures: FormatDisplayDate on the stored texts a tree view shows (one
// call per person box), LifeDatesText, parsing alone, and ReadFileDate, the
// import's reading of a file's DATE value (once per DATE line of a file).
// Targets: FormatDisplayDate and ReadFileDate at most 2 microseconds per call
// on typical texts. Prints figures; asserts nothing.

#include <benchmark/benchmark.h>

#include <QString>
#include <QStringList>

#include "gedcom/GedComDate.h"
#include "gedcom/GedComUtils.h"
#include "settings/LangUtils.h"

namespace {

const QStringList& TypicalTexts()
{
    static const QStringList texts = {
        QStringLiteral("1 JAN 1999"),        QStringLiteral("31 DEC 1850"),
        QStringLiteral("ABT 1850"),          QStringLiteral("BET 1900 AND 1910"),
        QStringLiteral("AFT MAR 1875"),      QStringLiteral("1699/00"),
        QStringLiteral("EST 12 AUG 1790"),   QStringLiteral("FROM 1900 TO 1910"),
        QStringLiteral("@#DJULIAN@ 1 JAN 1700"), QStringLiteral("1920"),
    };
    return texts;
}

void BM_FormatDisplayDate(benchmark::State& state)
{
    SelectLanguage(static_cast<int>(state.range(0)));
    LongMonthNames = state.range(1) != 0;
    const QStringList& texts = TypicalTexts();
    qsizetype i = 0;
    for (auto _ : state) {
        QString shown = FormatDisplayDate(texts[i]);
        benchmark::DoNotOptimize(shown);
        if (++i == texts.size())
            i = 0;
    }
    LongMonthNames = true;
    SelectLanguage(LangEnglish);
}
BENCHMARK(BM_FormatDisplayDate)->ArgNames({"lang", "long"})->Args({1, 1})->Args({2, 1})->Args({1, 0});

void BM_FormatDisplayDatePlain(benchmark::State& state)
{
    const QString text = QStringLiteral("12 MAR 1850");
    for (auto _ : state) {
        QString shown = FormatDisplayDate(text);
        benchmark::DoNotOptimize(shown);
    }
}
BENCHMARK(BM_FormatDisplayDatePlain);

void BM_LifeDatesText(benchmark::State& state)
{
    const QString birth = QStringLiteral("12 MAR 1850");
    const QString death = QStringLiteral("ABT 1910");
    const QString bp = QStringLiteral("* ");
    const QString dp = QStringLiteral("+ ");
    for (auto _ : state) {
        QString text = LifeDatesText(birth, death, bp, dp);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_LifeDatesText);

void BM_ParseAndWrite(benchmark::State& state)
{
    const QStringList& texts = TypicalTexts();
    qsizetype i = 0;
    for (auto _ : state) {
        TGEDCOMDateValue value(nullptr, nullptr);
        value.ParseString(texts[i]);
        QString written = value.StringValue();
        benchmark::DoNotOptimize(written);
        if (++i == texts.size())
            i = 0;
    }
}
BENCHMARK(BM_ParseAndWrite);

/// DATE values as files write them: within the grammar (most of any file),
/// in the common forms outside it, and texts that are not dates.
const QStringList& FileTexts(int kind)
{
    static const QStringList grammar = {
        QStringLiteral("1 JAN 1999"),     QStringLiteral("31 Dec 1850"),       QStringLiteral("ABT 1850"),
        QStringLiteral("BET 1900 AND 1910"), QStringLiteral("AFT MAR 1875"),   QStringLiteral("1699/00"),
        QStringLiteral("EST 12 AUG 1790"), QStringLiteral("INT 1850 (about the time of the flood)"),
        QStringLiteral("@#DJULIAN@ 1 JAN 1700"), QStringLiteral("1920"),
    };
    static const QStringList common = {
        QStringLiteral("ABT. 1880"),      QStringLiteral("Jan 1, 1900"),       QStringLiteral("14/11/1931"),
        QStringLiteral("BET. 1881 - 1885"), QStringLiteral("1 January 1900"),  QStringLiteral("c. 1850"),
        QStringLiteral("1900-01-01"),     QStringLiteral("1850?"),
    };
    static const QStringList notDates = {
        QStringLiteral("DECEASED"), QStringLiteral("17 0ct 1986"), QStringLiteral("Deceased abt 1990's"),
        QStringLiteral("03/04/1900"),
    };
    return kind == 0 ? grammar : kind == 1 ? common : notDates;
}

void BM_ReadFileDate(benchmark::State& state)
{
    const QStringList& texts = FileTexts(static_cast<int>(state.range(0)));
    qsizetype i = 0;
    for (auto _ : state) {
        TGEDCOMDateValue value(nullptr, nullptr);
        benchmark::DoNotOptimize(ReadFileDate(value, texts[i]));
        if (++i == texts.size())
            i = 0;
    }
}
BENCHMARK(BM_ReadFileDate)->ArgNames({"kind"})->Arg(0)->Arg(1)->Arg(2);

} // namespace

BENCHMARK_MAIN();
