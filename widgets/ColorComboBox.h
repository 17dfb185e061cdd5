#pragma once

#include <QRgb>
#include <QWidget>

/// A drop-down for a colour: shows a swatch and the hex text; a click opens
/// a colour panel under it whose changes apply at once.
class TColorComboBox : public QWidget
{
    Q_OBJECT
public:
    explicit TColorComboBox(QWidget* parent = nullptr);
    QRgb Color() const { return FColor; }
    void SetColor(QRgb color);
    QSize sizeHint() const override;
    /// Opens the panel (also what a click does).
    void ShowPopup();
    /// The open panel, or null.
    QWidget* Popup() const { return FPopup; }

signals:
    void ColorChanged(QRgb color);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;

private:
    QRgb FColor = 0xFF000000;
    bool FHovered = false;
    QWidget* FPopup = nullptr;
};
