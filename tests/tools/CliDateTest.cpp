/*
 * Runs the command-line tool's date and lifedates commands and checks their exact standard output.
 * The date command prints the re-written text, then the display, each on its own line. With --file
 * it prints the stored text, a one-word verdict and the display. lifedates prints the prefixed
 * birth and death displays.
 */
#include <gtest/gtest.h>

#include "CliRunner.h"
#include "TestSupport.h"

namespace {

// Expects exit code 0 and reports standard error if not, yet still returns standard output so the
// caller's comparison runs too.
QString Out(const QStringList& args)
{
    const TCliResult r = RunCli(args);
    EXPECT_EQ(r.ExitCode, 0) << r.Err.toStdString();
    return QString::fromUtf8(r.Out);
}

} // namespace

TEST(CliDate, PrintsTheRewrittenTextAndTheDisplay)
{
    // The re-written text is printed exactly, trailing space included.
    EXPECT_EQ(Out({"date", "1 jan"}), QStringLiteral("1 JAN \n1. January\n"));
    EXPECT_EQ(Out({"date", "44B.C."}), QStringLiteral("44B.C.\n44 B.C.\n"));
    EXPECT_EQ(Out({"date", "abt 3 mar 1850", "--lang", "de", "--numeric-months", "--separator", "/"}),
              QStringLiteral("ABT 3 MAR 1850\nEtwa 03/03/1850\n"));
    EXPECT_EQ(Out({"date", "3 MAR 1850", "--lang", "es", "--month-before"}),
              QStringLiteral("3 MAR 1850\nMarzo 03. 1850\n"));
    // An empty date still gives both lines, each empty.
    EXPECT_EQ(Out({"date", ""}), QStringLiteral("\n\n"));
}

TEST(CliDate, ReadsATextAsAFileDateValue)
{
    // The stored text, the reading, the display.
    EXPECT_EQ(Out({"date", "--file", " 01  jan 1900 "}), QStringLiteral("1 JAN 1900\nkept\n1. January 1900\n"));
    EXPECT_EQ(Out({"date", "--file", "ABT. 1880"}), QStringLiteral("ABT 1880\nnormalised\nAbout 1880\n"));
    EXPECT_EQ(Out({"date", "--file", "BET 1900"}), QStringLiteral("AFT 1900\nchanged\nAfter 1900\n"));
    EXPECT_EQ(Out({"date", "--file", "DECEASED"}), QStringLiteral("\nnot a date\n\n"));
}

TEST(CliDate, LifeDatesAndWrongCalls)
{
    EXPECT_EQ(Out({"lifedates", "1 JAN 1999", "31 DEC 1999", "--lang", "fr", "--birth-prefix", "né ",
                   "--death-prefix", "+ "}),
              QStringLiteral("né 1. Janvier 1999\r\n+ 31. Décembre 1999\n"));
    // An empty birth date drops the birth line and its "\r\n" separator, leaving only the prefixed
    // death display.
    EXPECT_EQ(Out({"lifedates", "", "ABT 1910", "--death-prefix", "+ "}), QStringLiteral("+ About 1910\n"));
    // Exit code 2 marks a wrong call: here the language "it", and lifedates given a single date.
    EXPECT_EQ(RunCli({"date", "1900", "--lang", "it"}).ExitCode, 2);
    EXPECT_EQ(RunCli({"lifedates", "1900"}).ExitCode, 2);
}
