#pragma once

#include <QAbstractButton>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include "manager/ManagerStyle.h"

/// The options button of a tree box: a pill (corner radius half its height)
/// whose black background shows at opacity 0.1, 0.2 while the pointer is
/// over it, with the options icon and caption centred in it. Hand cursor.
class TOptionsButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit TOptionsButton(QWidget* parent);
    /// The caption's text settings.
    void SetCaptionLook(const TTextLook& look);
    const TTextLook& CaptionLook() const { return FLook; }
    bool Hovered() const { return FHovered; }
    /// Opacity of the black background now (0.1, or 0.2 under the pointer).
    double BackgroundOpacity() const { return FHovered ? 0.2 : 0.1; }

protected:
    void paintEvent(QPaintEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;

private:
    TTextLook FLook;
    bool FHovered = false;
};

/// Paints a box sheet: `fill` inside the rounded rectangle `r` with corner
/// radius `radius`, and the outline when `borderWidth` > 0.
void PaintSheet(QPainter& p, const QRectF& r, const TFill& fill, float borderWidth, QRgb borderColor, float radius);

/// What every box of the tree manager shares: a copy of the manager style,
/// the sheet drawn from it (kept as a pixmap until the size or look
/// changes), the hand cursor, and Clicked() on a left click released inside.
///
/// SetStyle() copies the whole look, corner radius included; the lighter
/// ApplyStyle() (the user applies a new style) keeps the corner radius.
/// Main thread only.
class TSheetBox : public QWidget
{
    Q_OBJECT
public:
    explicit TSheetBox(QWidget* parent);

    /// Copies the whole look of `style`, corner radius included.
    void SetStyle(const TManagerStyle& style);
    /// Copies the look of `style` except the corner radius.
    void ApplyStyle(const TManagerStyle& style);
    /// The copied look.
    const TManagerStyle& Look() const { return FLook; }
    float CornerRadius() const { return FRadius; }

signals:
    void Clicked();

protected:
    /// Called by ApplyStyle() once the new look is in place.
    virtual void LookChanged() { update(); }
    /// Draws the sheet over the whole box.
    void DrawSheet(QPainter& p);
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

    TManagerStyle FLook;

private:
    float FRadius = 0;
    QPixmap FSheetCache;
    bool FPressed = false;
};

/// One box of the tree manager for one tree file: the tree's name on top,
/// its picture on the left, the person count and the file size beside it,
/// and the options button at the bottom. Drawn by itself; only the options
/// button is a child widget. A click anywhere else emits Clicked().
class TTreeRect : public TSheetBox
{
    Q_OBJECT
public:
    explicit TTreeRect(QWidget* parent = nullptr);

    /// The tree file's name without folder ("12345678.db").
    QString FileName;

    /// Gives both captions the width of the wider one + 3.
    void UpdateLabelSize();

    void SetHeadText(const QString& text);
    const QString& HeadText() const { return FHead; }
    void SetPhoto(const QImage& picture);
    const QImage& Photo() const { return FPhoto; }
    void SetPersonCaption(const QString& text);   ///< `PersonLabel1`
    void SetPersonText(const QString& text);      ///< `PersonLabel2`
    void SetSizeCaption(const QString& text);     ///< `SizeLabel1`
    void SetSizeText(const QString& text);        ///< `SizeLabel2`
    void SetOptionsCaption(const QString& text);  ///< `OptionsLabel`
    const QString& PersonCaption() const { return FPersonCaption; }
    const QString& PersonText() const { return FPersonText; }
    const QString& SizeCaption() const { return FSizeCaption; }
    const QString& SizeText() const { return FSizeText; }
    QString OptionsCaption() const;

    TOptionsButton* OptionsButton() const { return FOptions; }
    /// Where the parts lie at the current size.
    TTreeBoxLayout Layout() const;
    /// The title's height for the current font.
    double HeadHeight() const;

protected:
    void LookChanged() override;
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    void Relayout();

    QString FHead, FPersonCaption, FPersonText, FSizeCaption, FSizeText;
    QImage FPhoto;
    double FCaptionWidth = 0;
    TOptionsButton* FOptions;
    QPixmap FPhotoCache;
};
