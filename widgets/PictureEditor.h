#pragma once

#include <QImage>
#include <QWidget>

#include "style/Fill.h"

class QComboBox;
class QLabel;
class QPushButton;

/// The picture part of the style editors: "Sample picture" and "Custom
/// picture" buttons, for a background the drop-down "Tile picture" /
/// "Stretch picture", and the picture now chosen, fitted into the rest.
///
/// Choosing a picture is the owner's job: the buttons only emit their
/// requests. SetPicture() and SetWrapMode() never emit. Children by object
/// name: "SampleBtn", "CustomBtn", "Wrap", "PictureView".
class TPictureEditor : public QWidget
{
    Q_OBJECT
public:
    /// `withWrapMode`: offer tiled or stretched.
    explicit TPictureEditor(bool withWrapMode, QWidget* parent = nullptr);

    const QImage& Picture() const { return FPicture; }
    /// Shows `picture`; no signal.
    void SetPicture(const QImage& picture);
    /// Shows the wrap mode (when offered); no signal.
    void SetWrapMode(TWrapMode mode);
    /// Re-applies every caption from the current language table.
    void SetLanguage();

signals:
    void SamplePictureRequested();
    void CustomPictureRequested();
    /// The user chose tiled or stretched.
    void WrapModeChanged(TWrapMode mode);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowPicture();

    QImage FPicture;
    bool FShowing = false;
    QPushButton* FSample;
    QPushButton* FCustom;
    QComboBox* FWrap = nullptr;
    QLabel* FView;
};
