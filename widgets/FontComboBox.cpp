/*
 * Fills a combo box with "Default" followed by the families TreeUtils lists. Each item carries a
 * QFont of its own family at the application's point size, so the list shows each font. Index 0
 * stands for the empty family, both when setting and when reading.
 */
#include "widgets/FontComboBox.h"

#include <QApplication>
#include <QStandardItemModel>

#include "store/TreeUtils.h"

TFontComboBox::TFontComboBox(QWidget* parent)
    : QComboBox(parent)
{
    QStringList families;
    families << QStringLiteral("Default");
    TreeUtils::ListFontFamilies(families);
    auto* model = new QStandardItemModel(this);
    for (int i = 0; i < families.size(); ++i) {
        auto* item = new QStandardItem(families.at(i));
        QFont f = i == 0 ? QApplication::font() : QFont(families.at(i));
        f.setPointSizeF(QApplication::font().pointSizeF());
        item->setData(f, Qt::FontRole);
        model->appendRow(item);
    }
    setModel(model);
    setMaxVisibleItems(16);
    // activated fires only on a user choice, so SetFamily stays silent.
    connect(this, &QComboBox::activated, this, [this](int) { emit FamilyChanged(Family()); });
}

void TFontComboBox::SetFamily(const QString& family)
{
    // A family that is not found (-1) and the "Default" item itself (0) both select item 0.
    const int i = family.isEmpty() ? 0 : findText(family, Qt::MatchExactly);
    setCurrentIndex(i > 0 ? i : 0);
}

QString TFontComboBox::Family() const
{
    return currentIndex() > 0 ? currentText() : QString();
}
