#pragma once

#include <QImage>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>

class QAbstractButton;
class QAction;
class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QTabWidget;
class QToolButton;
class QUndoStack;
class TActivityIndicator;
class TAppSettings;
class TBackgroundJobs;
class TCropViewer;
class TDateDialog;
class TDateField;
class TDocumentsPage;
class TInlineField;
class TPhotosPage;
class TRelativesPages;
class TSlideOverlay;
class TTreeDataBase;
class TTreeEdits;

/// The person editor ("Personal data"): one window for the whole run that
/// callers fill for a person with LoadID and then show, non-modal.
///
/// Seven pages in one tab strip: "Person" (names, gender, alive, birth and
/// death with the date dialog, the portrait, "Show in family tree", "Delete
/// this person"), "Parents", "Spouses", "Children", "Note", "Photos",
/// "Documents". Each confirmed change is written to the open tree at once;
/// closing writes nothing but the window's placement ("PersonForm" keys).
///
/// What the window cannot do itself it asks for by signal: the drawn boxes
/// of an edited person, showing the person in the tree, removing it. Store
/// errors propagate as EDatabaseError to the global handler. Main thread only.
class TPersonForm : public QWidget
{
    Q_OBJECT
public:
    /// Every write goes through `edits` (the open tree's edits, whose store
    /// and notifier the window reads and follows); `settings` are the
    /// application settings. Both outlive the window. Restores the placement
    /// (EDatabaseError when the settings file fails).
    TPersonForm(TTreeEdits& edits, TAppSettings& settings, QWidget* parent = nullptr);
    ~TPersonForm() override;

    /// Fills the whole window for person `ID`: overlays and inline editors
    /// closed without saving, the "Person" page in front.
    void LoadID(int ID);
    /// The person shown; 0 before the first LoadID.
    int PersonID() const { return FPersonID; }

    /// Opens the date dialog on a stored date text for date mode 1 (birth),
    /// 2 (death), 3 (marriage of `coupleID`) or 4 (divorce of `coupleID`).
    /// Nothing happens while the dialog is open.
    void OpenDateMenu(const QString& dateText, int mode, int coupleID);
    /// Which date the dialog edits and for which couple.
    int SelectDateMode() const { return FSelectDateMode; }
    int SelectCoupleID() const { return FSelectCoupleID; }

    /// Decodes a picture file for the portrait and opens the crop overlay on
    /// it; a file that cannot be used gets "This file is not supported."
    /// and nothing changes. Returns whether the overlay opened.
    bool ShowPhotoCrop(const QString& fileName);

    /// Every caption in the current language.
    void SetLanguage();

    /// The undo stack of the open tree, for "Undo" and "Redo" (Ctrl+Z,
    /// Ctrl+Shift+Z, the buttons and the window's menu, each named after
    /// the edit). Null disables both. The stack must outlive the window or
    /// be unset first.
    void SetUndoStack(QUndoStack* stack);

    /// A tree load starts (true) or ends: the window covers itself with its
    /// "Please wait..." overlay meanwhile.
    void SetTreeBusy(bool busy);
    /// The person `ID` is being removed elsewhere: the window closes when it
    /// shows that person.
    void PersonRemoving(int ID);
    /// Field `field` of person `ID` changed in the store (an undo, another
    /// window): when the window shows that person it shows the stored value;
    /// a field being edited keeps its typed text.
    void ShowStoredField(int ID, const QString& field);

    /// The "Parents", "Spouses" and "Children" pages with the person picker.
    TRelativesPages* Relatives() const { return FRelatives; }

    /// Delay before the portrait is resampled (so the "Please wait..."
    /// overlay is seen); tests set 0.
    int PortraitDelayMs = 500;

signals:
    /// "Show in family tree" for person `ID` (the window has closed).
    void ShowInTreeRequested(int ID);
    /// "Delete this person" was confirmed for `ID` (the window has closed);
    /// the receiver removes the person from the tree file and the drawing.
    void RemovePersonRequested(int ID);

protected:
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildPersonPage(QWidget* page);
    void BuildNotePage(QWidget* page);
    void BuildOverlays();
    /// The arrangement of the "Person" page for the current width.
    void ArrangePersonPage();
    void ResizeOverlays();
    void ShowPortrait(const QImage& picture);
    void ShowDeathRows(bool shown);
    int CaptionWidth() const;
    void BuildUndoControls(QWidget* bar);
    void UpdateUndoControls();

    // actions
    void TextFieldConfirmed(int field, const QString& text);
    void GenderChanged();
    void AliveChanged();
    void DateSaveClicked();
    void CloseDateDialog();
    void SaveNoteClicked();
    void PhotoBtnClick();
    void CropDoneClicked();
    void ShowInFamilyTreeClicked();
    void DeletePersonClicked();
    void NotePageShown();

    // every write of the window goes through these, one per kind of edit
    void EditPersonString(const QString& field, const QString& value);
    void EditPersonInteger(const QString& field, int value);
    void EditPersonBoolean(const QString& field, bool value);
    void EditPersonNote(const QString& note);
    void EditPersonPhoto(int ID, const QImage& photo);
    void EditCoupleString(int coupleID, const QString& field, const QString& value);

    TTreeEdits& FEdits;
    TTreeDataBase& FDb;
    TAppSettings& FSettings;
    /// The portrait's resampling; waits for a running one when the window goes.
    TBackgroundJobs* FJobs;

    int FPersonID = 0;
    QString FBirthDate, FDeathDate;
    int FSelectDateMode = 0;
    int FSelectCoupleID = 0;
    bool FHasPhoto = false;
    bool FDeathRowsShown = false;
    bool FLoading = false;

    QTabWidget* FPages = nullptr;
    QScrollArea* FPersonScroll = nullptr;
    QWidget* FPersonContent = nullptr;
    QLabel* FPortrait = nullptr;
    QImage FPortraitImage;
    std::array<QPushButton*, 3> FPortraitButtons{};
    std::array<QLabel*, 10> FCaptions{};
    std::array<QWidget*, 10> FRows{};
    std::array<TInlineField*, 6> FTextFields{};
    TDateField* FBirthField = nullptr;
    TDateField* FDeathField = nullptr;
    QRadioButton* FMale = nullptr;
    QRadioButton* FFemale = nullptr;
    QCheckBox* FAlive = nullptr;
    QPlainTextEdit* FNote = nullptr;
    QPushButton* FSaveNote = nullptr;
    QPushButton* FClose = nullptr;
    std::array<QScrollArea*, 7> FPageScrolls{};
    TPhotosPage* FPhotosPage = nullptr;
    TDocumentsPage* FDocumentsPage = nullptr;

    TRelativesPages* FRelatives = nullptr;
    TSlideOverlay* FDateLayout = nullptr;
    TDateDialog* FDateDialog = nullptr;
    TSlideOverlay* FCropLayout = nullptr;
    TCropViewer* FCropViewer = nullptr;
    QPushButton* FCropDone = nullptr;
    QPushButton* FCropCancel = nullptr;
    TSlideOverlay* FProgressLayout = nullptr;
    QLabel* FPleaseWait = nullptr;
    TActivityIndicator* FIndicator = nullptr;

    QPointer<QUndoStack> FUndoStack;
    QAction* FUndoAction = nullptr;
    QAction* FRedoAction = nullptr;
    QToolButton* FUndoButton = nullptr;
    QToolButton* FRedoButton = nullptr;
    QToolButton* FMenuButton = nullptr;
};
