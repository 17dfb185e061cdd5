/*
 * Wraps a TColorPanel with a row of read-only R, G and B boxes and a read-only hex field that
 * mirror the panel's colour. User edits in the panel refresh the row and are re-emitted as
 * ColorChanged. SetColor updates the panel and the row without a signal.
 */
#include "widgets/ColorPanelBox.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

#include "widgets/ColorPanel.h"
#include "widgets/StylePaint.h"

QString ColorHexText(QRgb color)
{
    // Pads to eight hex digits, alpha first, then upper-cases them; e.g. 0xFFFF0000 gives
    // "#FFFF0000" and 0x0000FF00 gives "#0000FF00".
    return QStringLiteral("#%1").arg(static_cast<uint>(color), 8, 16, QLatin1Char('0')).toUpper();
}

TColorPanelBox::TColorPanelBox(QWidget* parent)
    : QWidget(parent)
{
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(6);
    FPanel = new TColorPanel(this);
    v->addWidget(FPanel, 1);
    auto* row = new QHBoxLayout;
    row->setSpacing(4);
    auto component = [this, row](const QString& caption) {
        auto* l = new QLabel(caption, this);
        row->addWidget(l);
        auto* box = new QSpinBox(this);
        // The buddy ties the caption to its box; the box only displays a value, with no buttons
        // and no keyboard focus.
        l->setBuddy(box);
        box->setAccessibleName(caption);
        box->setRange(0, 255);
        box->setReadOnly(true);
        box->setButtonSymbols(QAbstractSpinBox::NoButtons);
        box->setFocusPolicy(Qt::NoFocus);
        box->setMinimumWidth(36);
        row->addWidget(box);
        return box;
    };
    FRed = component(QStringLiteral("R:"));
    FGreen = component(QStringLiteral("G:"));
    FBlue = component(QStringLiteral("B:"));
    row->addSpacing(4);
    FHex = new QLineEdit(this);
    FHex->setReadOnly(true);
    // Click focus lets the user select the text by clicking, while Tab skips the field.
    FHex->setFocusPolicy(Qt::ClickFocus);
    FHex->setMinimumWidth(84);
    FHex->setAccessibleName(QStringLiteral("#AARRGGBB"));
    row->addWidget(FHex, 1);
    v->addLayout(row);
    connect(FPanel, &TColorPanel::ColorChanged, this, [this](QRgb c) {
        ShowComponents(c);
        emit ColorChanged(c);
    });
    // Fills the row for the panel's starting colour, since no signal has come yet.
    ShowComponents(FPanel->Color());
}

QRgb TColorPanelBox::Color() const
{
    return FPanel->Color();
}

void TColorPanelBox::SetColor(QRgb color)
{
    FPanel->SetColor(color);
    ShowComponents(color);
}

void TColorPanelBox::ShowComponents(QRgb color)
{
    FRed->setValue(qRed(color));
    FGreen->setValue(qGreen(color));
    FBlue->setValue(qBlue(color));
    FHex->setText(ColorHexText(color));
}
