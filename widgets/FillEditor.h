#pragma once

#include <QWidget>

#include "style/Fill.h"

class QComboBox;
class QTabWidget;
class TColorPanel;
class TColorPanelBox;
class TGradientEditor;
class TPictureEditor;

/// The editor of a fill on three tabs: "Picture" (buttons that ask for a
/// sample or a custom picture, the picture now chosen and, for a background,
/// tiled or stretched), "Gradient" (the points, the colour of the selected
/// point, radial or linear) and "Color". The tab shown is the fill's kind.
///
/// It holds the fill it shows; each control changes only its own part, so
/// values the controls cannot show exactly are kept until the user edits
/// them. SetFill() and SetPicture() never emit Changed(). Choosing a picture
/// is the owner's job: the picture buttons only emit their requests.
///
/// Children by object name: "Tabs", "Picture" (a TPictureEditor with
/// "SampleBtn", "CustomBtn", "Wrap", "PictureView"), "Gradient",
/// "GradientColor", "GradientType", "Color".
class TFillEditor : public QWidget
{
    Q_OBJECT
public:
    /// `withWrapMode`: offer tiled or stretched (background pictures).
    explicit TFillEditor(bool withWrapMode, QWidget* parent = nullptr);

    const TFill& Fill() const { return FFill; }
    /// Shows `fill`; no signal.
    void SetFill(const TFill& fill);
    /// Takes `picture` as the fill's picture; no signal.
    void SetPicture(const QImage& picture);
    /// Re-applies every caption from the current language table.
    void SetLanguage();

signals:
    /// The user changed the fill: its kind, gradient, colour or wrap mode.
    void Changed();
    void SamplePictureRequested();
    void CustomPictureRequested();

private:
    void Edited();

    TFill FFill;
    bool FShowing = false;
    QTabWidget* FTabs;
    TPictureEditor* FPicture;
    TGradientEditor* FGradient;
    TColorPanel* FGradientColor;
    QComboBox* FGradientType;
    TColorPanelBox* FColor;
};
