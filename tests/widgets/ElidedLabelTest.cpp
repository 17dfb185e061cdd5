#include "widgets/ElidedLabel.h"

#include <QTest>

#include <gtest/gtest.h>

TEST(ElidedLabel, CutsToItsWidthAndKeepsTheWholeTextAsTip)
{
    TElidedLabel label;
    const QString text = QStringLiteral("A rather long family tree name that cannot fit");
    label.resize(60, 20);
    label.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&label));
    label.SetFullText(text);
    EXPECT_EQ(label.FullText(), text);
    EXPECT_EQ(label.toolTip(), text);
    EXPECT_TRUE(label.text().endsWith(QChar(0x2026))) << label.text().toStdString();
    EXPECT_LE(label.fontMetrics().horizontalAdvance(label.text()), 60);
    label.resize(label.fontMetrics().horizontalAdvance(text) + 10, 20);
    EXPECT_EQ(label.text(), text);
}
