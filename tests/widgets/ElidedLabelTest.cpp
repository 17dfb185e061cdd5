/*
 * Checks that TElidedLabel shortens its text with an ellipsis (U+2026) to fit its size, first on
 * one line and then across wrapped lines. It also checks that the full text stays readable through
 * FullText and the tool tip, and that growing the label brings the whole text back.
 */
#include "widgets/ElidedLabel.h"

#include <QTest>

#include <gtest/gtest.h>

TEST(ElidedLabel, CutsToItsWidthAndKeepsTheWholeTextAsTip)
{
    TElidedLabel label;
    const QString text = QStringLiteral("A rather long family tree name that cannot fit");
    // At 60 pixels wide the sample text cannot fit, so SetFullText must cut it and end it with an
    // ellipsis.
    label.resize(60, 20);
    label.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&label));
    label.SetFullText(text);
    EXPECT_EQ(label.FullText(), text);
    EXPECT_EQ(label.toolTip(), text);
    EXPECT_TRUE(label.text().endsWith(QChar(0x2026))) << label.text().toStdString();
    EXPECT_LE(label.fontMetrics().horizontalAdvance(label.text()), 60);
    // Widening the label to the text's advance plus 10 pixels gives room for all of it, so the
    // shown text is whole again without another SetFullText call.
    label.resize(label.fontMetrics().horizontalAdvance(text) + 10, 20);
    EXPECT_EQ(label.text(), text);
}

TEST(ElidedLabel, AWrappedTextIsCutAfterTheLinesThatFit)
{
    TElidedLabel label;
    label.setWordWrap(true);
    const QString text = QStringLiteral("Birth certificate of Ada Harrow, parish register copy, second part");
    const int line = label.fontMetrics().lineSpacing();
    // A height of two and a half line spacings fits two full lines but not a third, so the second
    // line is the one that carries the ellipsis.
    label.resize(120, 2 * line + line / 2);
    label.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&label));
    label.SetFullText(text);
    const QStringList lines = label.text().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 2) << label.text().toStdString();
    EXPECT_TRUE(lines[1].endsWith(QChar(0x2026)));
    EXPECT_TRUE(text.startsWith(lines[0]));
    for (const QString& l : lines)
        EXPECT_LE(label.fontMetrics().horizontalAdvance(l), 120);
    EXPECT_EQ(label.toolTip(), text);

    label.resize(120, 20 * line);
    EXPECT_FALSE(label.text().contains(QChar(0x2026)));
    // Joining the wrapped lines with spaces must give back the original text, so wrapping breaks
    // only at the spaces and drops nothing.
    EXPECT_EQ(label.text().split(QLatin1Char('\n')).join(QLatin1Char(' ')), text);
}
