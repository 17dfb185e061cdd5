#pragma once

#include <QWidget>

#include "style/TextLook.h"

class QCheckBox;
class QLabel;
class QSpinBox;
class TColorComboBox;
class TFontComboBox;

/// The editor of a text look: font ("Default" or an installed family),
/// colour, size (1 to 99) and bold, one labelled row each.
///
/// It holds the look it shows; each control changes only its own part.
/// SetLook() never emits Changed(). Children by object name: "FontType",
/// "FontColor", "FontSize", "Bold".
class TTextLookEditor : public QWidget
{
    Q_OBJECT
public:
    explicit TTextLookEditor(QWidget* parent = nullptr);

    const TTextLook& Look() const { return FLook; }
    /// Shows `look`. A family that is not listed shows (and is kept) as the
    /// default font, a size outside 1 to 99 as the nearest end; no signal.
    void SetLook(const TTextLook& look);
    /// Re-applies every caption from the current language table.
    void SetLanguage();

signals:
    /// The user changed the look.
    void Changed();

private:
    void Edited();

    TTextLook FLook;
    bool FShowing = false;
    TFontComboBox* FFont;
    TColorComboBox* FColor;
    QSpinBox* FSize;
    QCheckBox* FBold;
    QLabel *FFontCaption, *FColorCaption, *FSizeCaption, *FStyleCaption;
};
