#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <utility>

#include "manager/ManagerStyle.h"
#include "widgets/PictureChooser.h"

class QAbstractButton;
class QLabel;
class QSpinBox;
class QTabWidget;
class TAppSettings;
class TColorComboBox;
class TFillEditor;
class TMarginsEditor;
class TTextLookEditor;
class TStylePanes;
class TTreeRect;

/// The manager style window: edits the look of the tree manager's boxes and
/// background on five tabs beside (or above) a live preview of one sample
/// box on the background.
///
/// It holds the current style for the whole run; the tree manager's boxes
/// copy from it (CurrentStyle()). Edits change only
/// the preview; "Apply" stores every key and emits Applied(), "Cancel"
/// reloads the stored style, "Reset" puts the built-in values into the
/// controls without storing them. Closing by the frame keeps the edits
/// unstored. Created once at start, after the main window; main thread only.
class TManagerStyleForm : public QWidget
{
    Q_OBJECT
public:
    /// Builds the window over `settings`, restores its placement and loads
    /// the stored style. Throws EDatabaseError when the settings fail.
    explicit TManagerStyleForm(TAppSettings& settings, QWidget* parent = nullptr);

    /// The style the controls hold now.
    const TManagerStyle& CurrentStyle() const { return FStyle; }

    void SetLanguage();
    /// Reads the stored style into the controls (default for each missing key).
    void LoadStyle();
    /// Writes the controls' style to the settings.
    void SaveStyle();
    void ApplyBtnClick();
    void CancelBtnClick();
    void ResetBtnClick();
    /// Opens the list of built-in pictures for the main tab shown.
    void SamplePictureClick();
    /// Asks for a PNG file and loads it into the sheet or background picture.
    void CustomPictureClick();

    /// Open-file dialog: (title, start folder, Qt filter) → path or empty; tests replace it.
    TOpenFileDialog OpenFileDialog;

    /// Places the settings and the preview for the content's size.
    void ArrangeContent();

signals:
    /// "Apply" stored the style: the tree manager takes it over.
    void Applied();

protected:
    void closeEvent(QCloseEvent*) override;

private:
    void Build();
    QWidget* BuildFontTab(TMarginsEditor*& margins, TTextLookEditor*& look, const char* name);
    QWidget* BuildSheetTab();
    QWidget* BuildBackgroundTab();
    void Connect();
    void ShowStyle();
    void UpdatePreview();
    /// Wires `editor` to the part of the style it edits.
    void Edits(TFillEditor* editor, TFill TManagerStyle::*part);
    void Edits(TMarginsEditor* editor, TMargins TManagerStyle::*part);
    void Edits(TTextLookEditor* editor, TTextLook TManagerStyle::*part);
    /// Takes `picture` for the background or the box sheet.
    void SetPicture(bool background, const QImage& picture);
    bool EditingBackground() const;

    // --- controls, named after their role ---
    QTabWidget* TabControl1 = nullptr;      ///< "Family Tree", "Picture", "Title", "Text", "Background"
    TFillEditor* SheetFill = nullptr;       ///< the box sheet
    QSpinBox* BorderWidth = nullptr;
    QSpinBox* BorderRadius = nullptr;
    TColorComboBox* BorderColor = nullptr;
    TMarginsEditor* SymbolMargins = nullptr;
    TMarginsEditor* HeadMargins = nullptr;
    TTextLookEditor* HeadLook = nullptr;
    TMarginsEditor* SideMargins = nullptr;
    TTextLookEditor* SideLook = nullptr;
    TFillEditor* BackgroundFill = nullptr;

    QWidget* Rectangle24 = nullptr;         ///< the preview background
    TTreeRect* SheetRect = nullptr;         ///< the sample box
    QWidget* SettingsPane = nullptr;        ///< the tabs' place in the arrangement
    QWidget* PreviewPane = nullptr;         ///< the preview's place
    TStylePanes* ContentScroll = nullptr;
    QAbstractButton *CancelBtn = nullptr, *ApplyBtn = nullptr, *ResetBtn = nullptr;

    /// The list of built-in pictures.
    TPictureChooser* SampleLayout = nullptr;

    TAppSettings& FSettings;
    TManagerStyle FStyle;
    bool FShowing = false;
    /// Labels whose text comes from the language table (with a colon).
    QList<std::pair<QLabel*, int>> FCaptions;
};
