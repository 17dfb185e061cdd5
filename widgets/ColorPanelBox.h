#pragma once

#include <QRgb>
#include <QWidget>

class QLineEdit;
class QSpinBox;
class TColorPanel;

/// A colour panel with the read-only red, green and blue values (0 to 255)
/// and the hex text "#AARRGGBB" of the colour below it.
class TColorPanelBox : public QWidget
{
    Q_OBJECT
public:
    explicit TColorPanelBox(QWidget* parent = nullptr);
    QRgb Color() const;
    void SetColor(QRgb color);
    TColorPanel* Panel() const { return FPanel; }
    QSpinBox* RedBox() const { return FRed; }
    QSpinBox* GreenBox() const { return FGreen; }
    QSpinBox* BlueBox() const { return FBlue; }
    QLineEdit* HexEdit() const { return FHex; }

signals:
    void ColorChanged(QRgb color);

private:
    void ShowComponents(QRgb color);

    TColorPanel* FPanel;
    QSpinBox *FRed, *FGreen, *FBlue;
    QLineEdit* FHex;
};

/// "#" followed by the eight hex digits AARRGGBB of an ARGB colour (upper case).
QString ColorHexText(QRgb color);
