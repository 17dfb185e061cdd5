#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <memory>
#include <utility>

#include "widgets/PictureChooser.h"

class QAbstractButton;
class QCheckBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QTabWidget;
class TAppSettings;
class TColorComboBox;
class TFillEditor;
class TMarginsEditor;
class TPictureEditor;
class TStylePanes;
class TTextLookEditor;
class TTreeStyle;
class TTreeStylePreview;
class TTreeViewHost;

/// The tree style window ("Family tree style"): nine pages of controls
/// beside (or above) a live preview of one person box with its lines, both
/// expand buttons and the tree background.
///
/// The controls edit the tree style template itself: every change shows in
/// the preview at once, and a change of the date options or prefixes holds
/// for every date text formatted from then on. The drawn tree copies the
/// template only when Applied() is answered. "Apply" stores the style and
/// emits Applied(); "Cancel" (also Escape, the back arrow and closing by the
/// frame) reads the stored style back into the template and the controls;
/// "Reset" puts the built-in values into the controls without storing them.
///
/// Created once at start: its creation reads the stored style into the
/// template (values outside what the controls offer take their nearest
/// allowed value) and sets the date display options. The template and the
/// settings must outlive the window. Main thread only.
class TTreeStyleForm : public QWidget
{
    Q_OBJECT
public:
    /// Builds the window over `settings`, restores its placement
    /// ("TreeStyleForm") and loads the stored style into `style`. Throws
    /// EDatabaseError when the settings file fails.
    TTreeStyleForm(TAppSettings& settings, TTreeStyle& style, QWidget* parent = nullptr);
    ~TTreeStyleForm() override;

    /// Whether the line thickness changed since the last "Apply".
    bool LinesChanged() const { return FLinesChanged; }
    /// Re-applies every caption from the current language table.
    void SetLanguage();
    /// Reads the stored style into the template and the controls.
    void LoadStyle();
    /// Writes the template to the settings.
    void SaveStyle();
    void ApplyBtnClick();
    void CancelBtnClick();
    void ResetBtnClick();
    /// Opens the list of built-in pictures of the page shown.
    void SamplePictureClick();
    /// Asks for a PNG file and takes it for the element of the page shown.
    void CustomPictureClick();
    /// Places the pages and the preview for the window's size.
    void ArrangeContent();

    /// Open-file dialog of "Custom picture"; tests replace it.
    TOpenFileDialog OpenFileDialog;

    /// The preview's drawing (one node on its own scene), for tests and
    /// measurements.
    TTreeViewHost& PreviewHost() const;
    /// The preview as shown: background and the box, `size` pixels.
    QImage PreviewImage(QSize size) const;

signals:
    /// "Apply" stored the style: the drawn tree takes the template over,
    /// re-arranging itself when `resize` (the line thickness changed).
    void Applied(bool resize);

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    enum class TPictureTarget { Sheet, Frame, Expand, Background };

    void Build();
    QWidget* BuildPersonPage();
    QWidget* BuildNamePage();
    QWidget* BuildDatePage();
    QWidget* BuildLinesPage();
    QWidget* BuildToolBar();
    /// A caption (language key, with a colon) for `control` in `grid`.
    void AddRow(class QGridLayout* grid, int key, QWidget* control);
    void Connect();
    /// Shows the template in the controls without running their handlers,
    /// bringing every value into the controls' ranges on the way.
    void ShowStyle();
    /// The preview follows the template.
    void UpdatePreview();
    /// A date option, the separator or a prefix changed.
    void DateOptionsChanged();
    bool TargetOfPage(TPictureTarget& target) const;
    void SetPicture(TPictureTarget target, const QImage& picture);

    TAppSettings& FSettings;
    TTreeStyle& FStyle;
    bool FShowing = false;
    bool FLinesChanged = false;
    bool FClosingByButton = false;

    // --- pages, in order ---
    QTabWidget* TabControl1 = nullptr;
    TFillEditor* SheetFill = nullptr;
    QSpinBox* BorderWidth = nullptr;
    QSpinBox* BorderRadius = nullptr;
    TColorComboBox* BorderColor = nullptr;
    TMarginsEditor* PhotoMargins = nullptr;
    TPictureEditor* FramePicture = nullptr;
    TMarginsEditor* TextMargins = nullptr;
    TTextLookEditor* NameLook = nullptr;
    QCheckBox* ShowMiddleName = nullptr;
    QCheckBox* ShowMarriedName = nullptr;
    TTextLookEditor* DateLook = nullptr;
    QCheckBox* MonthBeforeDay = nullptr;
    QCheckBox* LongMonthNames = nullptr;
    QLineEdit* DateSeparator = nullptr;
    QLineEdit* BirthPrefix = nullptr;
    QLineEdit* DeathPrefix = nullptr;
    TColorComboBox* LineColor = nullptr;
    QSpinBox* LineSize = nullptr;
    TPictureEditor* ExpandPicture = nullptr;
    TFillEditor* BackgroundFill = nullptr;

    TStylePanes* VertScrollBox1 = nullptr;
    TTreeStylePreview* Rectangle24 = nullptr;
    QWidget* ToolBar1 = nullptr;
    QWidget* ButtonBar = nullptr;
    QAbstractButton *CancelBtn = nullptr, *ResetBtn = nullptr, *ApplyBtn = nullptr;
    QAbstractButton *BackBtn = nullptr, *ToolApplyBtn = nullptr, *ToolResetBtn = nullptr;
    TPictureChooser* SampleLayout = nullptr;

    /// Labels whose text is a language text with a colon.
    QList<std::pair<QLabel*, int>> FCaptions;
};
