#pragma once

#include <QImage>
#include <QList>
#include <QString>

#include <functional>

#include "widgets/SlideOverlay.h"

class QAbstractButton;
class TAppSettings;
class TPanelEntry;

/// An open-file dialog: (title, start folder, Qt filter) → chosen path, or
/// empty when the user cancelled. Windows keep one so that tests can answer it.
using TOpenFileDialog = std::function<QString(const QString&, const QString&, const QString&)>;

/// The style windows' list of built-in pictures: a panel 300 wide (less in a
/// narrower window) sliding in over the dimmed window, one entry per picture
/// and "Apply" and "Cancel" below them.
///
/// Every opening lists the pictures anew with none ticked and "Apply"
/// disabled; ticking an entry unticks the others and enables "Apply".
/// "Apply" hands the ticked picture to the taker given to Open() (an empty
/// picture is not handed on) and closes the list; "Cancel", a click outside
/// the panel or Escape only close it. Children by object name: the entries
/// "SampleItem0", "SampleItem1", ..., "SampleApplyBtn", "SampleCancelBtn".
class TPictureChooser : public TSlideOverlay
{
    Q_OBJECT
public:
    /// A hidden list covering `window` (following its size); named "SampleLayout".
    explicit TPictureChooser(QWidget* window);

    /// Lists `pictures` and slides the panel in; `take` receives the picture
    /// chosen with "Apply".
    void Open(const QList<QImage>& pictures, std::function<void(const QImage&)> take);
    /// The entries now listed, in order.
    const QList<QAbstractButton*>& Items() const { return FItems; }
    /// The index of the ticked entry, or -1.
    int Ticked() const { return FTicked; }
    /// "Apply": hands on the ticked picture and closes.
    void ApplyClick();
    /// Re-applies the captions from the current language table.
    void SetLanguage();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Tick(int index);

    QList<QAbstractButton*> FItems;
    QList<QImage> FPictures;
    std::function<void(const QImage&)> FTake;
    int FTicked = -1;
    TPanelEntry* FApply;
    TPanelEntry* FCancel;
};

/// "Custom picture" of the style windows: asks through `dialog` for a PNG
/// file ("PNG (*.png)"), starting in the folder of the setting "InitialDir",
/// stores the chosen file's folder there and reads the file. A file that is
/// no PNG or cannot be read is answered with the picture loader's message
/// in an error dialog over `parent`. Returns the picture; a null picture
/// when the user cancelled or the file was refused (nothing to change then).
/// Throws EDatabaseError when the settings file fails.
QImage ChooseCustomPicture(TAppSettings& settings, QWidget* parent, const TOpenFileDialog& dialog);

/// The open-file dialog of the toolkit, over `parent`.
TOpenFileDialog ToolkitOpenFileDialog(QWidget* parent);
