/*
 * The person window, a tab widget of seven scrolled pages (the person grid; parents, spouses and
 * children through TRelativesPages; note; photos; documents), with a bottom bar holding menu,
 * undo, redo and close, and three slide overlays for a date, a photo crop and a busy indicator.
 * LoadID fills every control from TTreeDataBase with FLoading set, so the change handlers don't
 * write back. User edits go through the Edit* helpers to TTreeEdits, and changes from anywhere
 * return through the notifier's PersonChanged into ShowStoredField. The person grid is placed by
 * hand from PersonLayout::PageGeometry, and one date overlay serves both person and couple dates,
 * with FSelectDateMode and FSelectCoupleID choosing where DateSaveClicked writes.
 */
#include "person/PersonFrm.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QUndoStack>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <thread>

#include "widgets/ActivityIndicator.h"
#include "widgets/AppIcon.h"
#include "widgets/FormPlacement.h"
#include "widgets/MessageDialog.h"
#include "widgets/SlideOverlay.h"
#include "gedcom/GedComUtils.h"
#include "person/CropViewer.h"
#include "person/DateDialog.h"
#include "person/DocumentsPage.h"
#include "person/InlineField.h"
#include "person/PersonLayout.h"
#include "person/PhotosPage.h"
#include "person/RelativesPages.h"
#include "imaging/PictureOps.h"
#include "settings/LangUtils.h"
#include "settings/Settings.h"
#include "store/TreeDataBase.h"
#include "store/TreeEdits.h"
#include "store/TreeNotifier.h"
#include "threads/BackgroundJobs.h"
#include "treeview/TreeStyle.h"

namespace {

// Key under which RestoreFormPlacement in the constructor and StoreFormPlacement in closeEvent
// keep the window's placement.
const QString PlacementName = QStringLiteral("PersonForm");

/// The six text fields of the "Person" page.
struct TTextFieldDef
{
    // Grid row of the field, an index into FRows and FCaptions.
    int Row;
    // Person column read by LoadID and ShowStoredField and written by TextFieldConfirmed.
    const char* Column;
    // Object name given to the field's widget.
    const char* Name;
};
// The index in this array is the field number that TextFieldConfirmed receives and the slot in
// FTextFields; rows 4, 5, 7 and 8 are filled by the gender, date and alive controls instead.
constexpr std::array<TTextFieldDef, 6> TextFields = {{
    {0, "FIRSTNAME", "FirstName"},
    {1, "MIDDLENAME", "MiddleName"},
    {2, "SURNAME", "Surname"},
    {3, "MARRYNAME", "MarriedName"},
    {6, "BIRTHPLACE", "BirthPlace"},
    {9, "DEATHPLACE", "DeathPlace"},
}};

/// Caption of each row of the grid; rows 4 and 7 have none.
constexpr std::array<int, PersonLayout::RowCount> RowCaptions = {
    TxtFirstName, TxtMiddleName, TxtSurname, TxtMarriedName, -1,
    TxtDateOfBirth, TxtPlaceOfBirth, -1, TxtDateOfDeath, TxtPlaceOfDeath};

// Rows taken by controls other than text fields; rows 8 and 9 (death date and place) are shown or
// hidden together.
constexpr int BirthDateRow = 5;
constexpr int DeathDateRow = 8;
constexpr int GenderRow = 4;
constexpr int AliveRow = 7;

/// The page texts in tab order.
constexpr std::array<TLangKey, 7> PageTitles = {TxtPerson, TxtParents, TxtSpouses, TxtChildren,
                                                TxtNote, TxtPhotos, TxtDocuments};
// Tab indexes; they follow the order of pageNames in the constructor and of PageTitles.
constexpr int PersonPage = 0;
constexpr int ParentsPage = 1;
constexpr int SpousesPage = 2;
constexpr int ChildrenPage = 3;
constexpr int NotePage = 4;
constexpr int PhotosPage = 5;
constexpr int DocumentsPage = 6;

// Turns a column literal from TextFields into the QString the database calls take.
QString Col(const char* column)
{
    return QString::fromLatin1(column);
}

} // namespace

// FJobs is parented to the form, so its jobs object goes with the window.
TPersonForm::TPersonForm(TTreeEdits& edits, TAppSettings& settings, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , FEdits(edits)
    , FDb(edits.DataBase())
    , FSettings(settings)
    , FJobs(new TBackgroundJobs(this))
{
    setObjectName(QStringLiteral("PersonForm"));
    // Closing only hides the window, so the same form can be shown again for another person
    // through LoadID.
    setAttribute(Qt::WA_DeleteOnClose, false);
    resize(800, 600);
    setMinimumSize(300, 300);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    FPages = new QTabWidget(this);
    FPages->setObjectName(QStringLiteral("Pages"));
    FPages->setDocumentMode(true);
    FPages->tabBar()->setExpanding(false);
    FPages->setUsesScrollButtons(true);
    column->addWidget(FPages, 1);

    static const std::array<const char*, 7> pageNames = {"PersonPage", "ParentsPage", "SpousesPage", "ChildrenPage",
                                                         "NotePage", "PhotosPage", "DocumentsPage"};
    // One scroll area per tab, with horizontal scrolling off so content is fitted to the width;
    // tab texts come later from SetLanguage.
    for (size_t i = 0; i < pageNames.size(); ++i) {
        auto* scroll = new QScrollArea(FPages);
        scroll->setObjectName(QString::fromLatin1(pageNames[i]));
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        FPageScrolls[i] = scroll;
        FPages->addTab(scroll, QString());
    }
    // The person page is sized by hand in ArrangePersonPage; the other pages are resizable or get
    // layouts.
    FPersonScroll = FPageScrolls[PersonPage];
    BuildPersonPage(FPersonScroll);
    BuildNotePage(FPageScrolls[NotePage]);
    FPhotosPage = new TPhotosPage(FEdits, FSettings);
    FPageScrolls[PhotosPage]->setWidgetResizable(true);
    FPageScrolls[PhotosPage]->setWidget(FPhotosPage);
    connect(FPhotosPage, &TPhotosPage::BusyChanged, this, &TPersonForm::SetTreeBusy);
    FRelatives = new TRelativesPages(FEdits, FPageScrolls[ParentsPage], FPageScrolls[SpousesPage],
                                     FPageScrolls[ChildrenPage], this);
    connect(FRelatives, &TRelativesPages::OpenPersonRequested, this, &TPersonForm::LoadID);
    connect(FRelatives, &TRelativesPages::DateRequested, this, &TPersonForm::OpenDateMenu);
    FDocumentsPage = new TDocumentsPage(FEdits, FSettings);
    FPageScrolls[DocumentsPage]->setWidgetResizable(true);
    FPageScrolls[DocumentsPage]->setWidget(FDocumentsPage);
    // Any page still without content gets an empty widget, so every scroll area has one.
    for (size_t i = 0; i < FPageScrolls.size(); ++i)
        if (!FPageScrolls[i]->widget())
            FPageScrolls[i]->setWidget(new QWidget);

    auto* bottom = new QWidget(this);
    bottom->setObjectName(QStringLiteral("BottomBar"));
    auto* bottomRow = new QHBoxLayout(bottom);
    bottomRow->setContentsMargins(10, 6, 10, 6);
    // Must come after bottomRow exists: BuildUndoControls takes the bar's layout and casts it to a
    // QHBoxLayout.
    BuildUndoControls(bottom);
    bottomRow->addStretch(1);
    FClose = new QPushButton(bottom);
    FClose->setObjectName(QStringLiteral("CloseBtn"));
    bottomRow->addWidget(FClose);
    column->addWidget(bottom);
    connect(FClose, &QPushButton::clicked, this, &QWidget::close);

    // Built after the pages and the bottom bar, as children of the form, so they can cover the
    // whole window.
    BuildOverlays();
    // Every tab switch is passed on to the photos and documents pages; the note page also takes
    // the focus.
    connect(FPages, &QTabWidget::currentChanged, this, [this](int index) {
        FPhotosPage->PageChanged();
        FDocumentsPage->PageChanged();
        if (index == NotePage)
            NotePageShown();
    });
    // Whatever changes the person shown (this window, an undo, the tree's
    // person actions) shows here through the notifier.
    if (TTreeNotifier* notifier = FEdits.Notifier()) {
        // Called with the person ID and the changed column name for any stored change, including
        // undo and redo.
        connect(notifier, &TTreeNotifier::PersonChanged, this, &TPersonForm::ShowStoredField);
        // If the shown person is among the removed IDs, the window closes.
        connect(notifier, &TTreeNotifier::PersonsRemoved, this, [this](const TIDList& IDs) {
            if (IDs.contains(FPersonID))
                PersonRemoving(FPersonID);
        });
    }

    // SetLanguage needs every widget, overlays and date dialog included; then the death rows are
    // hidden and the saved placement is applied.
    SetLanguage();
    ShowDeathRows(false);
    RestoreFormPlacement(*this, FSettings, PlacementName);
}

TPersonForm::~TPersonForm() = default;

// ---------------------------------------------------------------------------
// Building

void TPersonForm::BuildPersonPage(QWidget* page)
{
    // page is the person QScrollArea made in the constructor.
    auto* scroll = static_cast<QScrollArea*>(page);
    FPersonContent = new QWidget;
    FPersonContent->setObjectName(QStringLiteral("PersonContent"));
    scroll->setWidget(FPersonContent);
    // Not resizable: ArrangePersonPage gives the content the viewport's width and the grid's
    // computed height, so only vertical scrolling appears.
    scroll->setWidgetResizable(false);
    // The viewport's own resizes (a scroll bar coming or going) reach eventFilter.
    scroll->viewport()->installEventFilter(this);

    FPortrait = new QLabel(FPersonContent);
    FPortrait->setObjectName(QStringLiteral("Portrait"));
    FPortrait->setAlignment(Qt::AlignCenter);
    FPortrait->setScaledContents(false);

    // Button order matters: 0 shows in the tree, 1 changes the photo, 2 deletes; ArrangePersonPage
    // places them from g.Buttons in the same order.
    static const std::array<const char*, 3> buttonNames = {"ShowInTreeBtn", "ChangePhotoBtn", "DeletePersonBtn"};
    for (size_t i = 0; i < buttonNames.size(); ++i) {
        FPortraitButtons[i] = new QPushButton(FPersonContent);
        FPortraitButtons[i]->setObjectName(QString::fromLatin1(buttonNames[i]));
    }
    connect(FPortraitButtons[0], &QPushButton::clicked, this, &TPersonForm::ShowInFamilyTreeClicked);
    connect(FPortraitButtons[1], &QPushButton::clicked, this, &TPersonForm::PhotoBtnClick);
    connect(FPortraitButtons[2], &QPushButton::clicked, this, &TPersonForm::DeletePersonClicked);

    // One caption per grid row, including rows 4 and 7, whose text stays empty.
    for (int row = 0; row < PersonLayout::RowCount; ++row) {
        auto* caption = new QLabel(FPersonContent);
        caption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        FCaptions[static_cast<size_t>(row)] = caption;
    }
    // Each lambda captures its index i, so a confirm writes the column of that TextFields entry.
    for (size_t i = 0; i < TextFields.size(); ++i) {
        auto* field = new TInlineField(FPersonContent);
        field->setObjectName(QString::fromLatin1(TextFields[i].Name));
        FTextFields[i] = field;
        FRows[static_cast<size_t>(TextFields[i].Row)] = field;
        connect(field, &TInlineField::Confirmed, this,
                [this, i](const QString& text) { TextFieldConfirmed(static_cast<int>(i), text); });
    }
    FBirthField = new TDateField(FPersonContent);
    FBirthField->setObjectName(QStringLiteral("BirthDate"));
    FRows[BirthDateRow] = FBirthField;
    // Mode 1 writes the birth date, mode 2 the death date; coupleID 0 as no couple is involved.
    connect(FBirthField, &TDateField::Clicked, this, [this] { OpenDateMenu(FBirthDate, 1, 0); });
    FDeathField = new TDateField(FPersonContent);
    FDeathField->setObjectName(QStringLiteral("DeathDate"));
    FRows[DeathDateRow] = FDeathField;
    connect(FDeathField, &TDateField::Clicked, this, [this] { OpenDateMenu(FDeathDate, 2, 0); });

    auto* gender = new QWidget(FPersonContent);
    gender->setObjectName(QStringLiteral("GenderRow"));
    auto* genderRow = new QHBoxLayout(gender);
    genderRow->setContentsMargins(0, 0, 0, 0);
    FMale = new QRadioButton(gender);
    FMale->setObjectName(QStringLiteral("Male"));
    FFemale = new QRadioButton(gender);
    FFemale->setObjectName(QStringLiteral("Female"));
    genderRow->addWidget(FMale);
    genderRow->addWidget(FFemale);
    genderRow->addStretch(1);
    FRows[GenderRow] = gender;
    // Checked before the toggled connections below are made, so building writes nothing.
    FMale->setChecked(true);
    // toggled fires on both buttons of a switch; only the newly checked one calls GenderChanged,
    // giving one write.
    connect(FMale, &QRadioButton::toggled, this, [this](bool on) { if (on) GenderChanged(); });
    connect(FFemale, &QRadioButton::toggled, this, [this](bool on) { if (on) GenderChanged(); });

    FAlive = new QCheckBox(FPersonContent);
    FAlive->setObjectName(QStringLiteral("Alive"));
    // Also set before connecting, so building doesn't call AliveChanged.
    FAlive->setChecked(true);
    FRows[AliveRow] = FAlive;
    connect(FAlive, &QCheckBox::toggled, this, &TPersonForm::AliveChanged);

    // Tab follows the page as it is seen: the portrait's buttons, then the
    // grid from top to bottom.
    QWidget* previous = FPortraitButtons[2];
    // The portrait buttons come first in tab order, then the grid rows top to bottom.
    setTabOrder(FPortraitButtons[0], FPortraitButtons[1]);
    setTabOrder(FPortraitButtons[1], FPortraitButtons[2]);
    // The gender row's container is replaced in the chain by its two radio buttons, so focus lands
    // on them.
    for (QWidget* row : FRows) {
        if (row == gender) {
            setTabOrder(previous, FMale);
            setTabOrder(FMale, FFemale);
            previous = FFemale;
            continue;
        }
        setTabOrder(previous, row);
        previous = row;
    }
}

void TPersonForm::BuildNotePage(QWidget* page)
{
    auto* scroll = static_cast<QScrollArea*>(page);
    // Resizable, so the note editor fills the page.
    scroll->setWidgetResizable(true);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    FNote = new QPlainTextEdit(content);
    FNote->setObjectName(QStringLiteral("NoteMemo"));
    // Tab leaves the editor instead of typing a tab character.
    FNote->setTabChangesFocus(true);
    FSaveNote = new QPushButton(content);
    FSaveNote->setObjectName(QStringLiteral("SaveNoteBtn"));
    // Stays off until the user types; LoadID and ShowStoredField reset it.
    FSaveNote->setEnabled(false);
    column->addWidget(FNote, 1);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(FSaveNote);
    column->addLayout(row);
    scroll->setWidget(content);
    // setPlainText in LoadID and ShowStoredField also fires textChanged; the FLoading check keeps
    // the button off then.
    connect(FNote, &QPlainTextEdit::textChanged, this, [this] {
        if (!FLoading)
            FSaveNote->setEnabled(true);
    });
    connect(FSaveNote, &QPushButton::clicked, this, &TPersonForm::SaveNoteClicked);
}

void TPersonForm::BuildOverlays()
{
    // A List overlay holding the date dialog; the same dialog serves birth, death, marriage and
    // divorce dates.
    FDateLayout = new TSlideOverlay(TSlideOverlay::TKind::List, this);
    FDateLayout->setObjectName(QStringLiteral("DateLayout"));
    auto* dateColumn = new QVBoxLayout(FDateLayout->Content());
    dateColumn->setContentsMargins(0, 0, 0, 0);
    FDateDialog = new TDateDialog(FDateLayout->Content());
    dateColumn->addWidget(FDateDialog);
    connect(FDateDialog, &TDateDialog::SaveClicked, this, &TPersonForm::DateSaveClicked);
    connect(FDateDialog, &TDateDialog::CancelClicked, this, &TPersonForm::CloseDateDialog);
    // When the dialog's rows change, the overlay is laid out again to fit them.
    connect(FDateDialog, &TDateDialog::RowsChanged, FDateLayout, &TSlideOverlay::Relayout);
    // Clicking outside the panel cancels like the Cancel button.
    connect(FDateLayout, &TSlideOverlay::OutsideClicked, this, &TPersonForm::CloseDateDialog);

    FCropLayout = new TSlideOverlay(TSlideOverlay::TKind::Card, this);
    FCropLayout->setObjectName(QStringLiteral("CropLayout"));
    auto* cropColumn = new QVBoxLayout(FCropLayout->Content());
    cropColumn->setContentsMargins(10, 10, 10, 10);
    FCropViewer = new TCropViewer(FCropLayout->Content());
    cropColumn->addWidget(FCropViewer, 0, Qt::AlignHCenter);
    auto* cropButtons = new QHBoxLayout;
    FCropDone = new QPushButton(FCropLayout->Content());
    FCropDone->setObjectName(QStringLiteral("CropDoneBtn"));
    // This text isn't replaced in SetLanguage, unlike the Cancel button's.
    FCropDone->setText(QStringLiteral("OK"));
    FCropDone->setAccessibleName(QStringLiteral("OK"));
    // Default button of the crop panel.
    FCropDone->setDefault(true);
    FCropCancel = new QPushButton(FCropLayout->Content());
    FCropCancel->setObjectName(QStringLiteral("CropCancelBtn"));
    cropButtons->addWidget(FCropDone);
    cropButtons->addWidget(FCropCancel);
    cropColumn->addLayout(cropButtons);
    connect(FCropDone, &QPushButton::clicked, this, &TPersonForm::CropDoneClicked);
    // Cancel and an outside click close the panel without storing anything.
    connect(FCropCancel, &QPushButton::clicked, FCropLayout, &TSlideOverlay::Close);
    connect(FCropLayout, &TSlideOverlay::OutsideClicked, FCropLayout, &TSlideOverlay::Close);

    // No buttons: opened by CropDoneClicked and SetTreeBusy and hidden by their callbacks.
    FProgressLayout = new TSlideOverlay(TSlideOverlay::TKind::Card, this);
    FProgressLayout->setObjectName(QStringLiteral("ProgressLayout"));
    auto* busyColumn = new QVBoxLayout(FProgressLayout->Content());
    busyColumn->setContentsMargins(20, 20, 20, 20);
    FIndicator = new TActivityIndicator(FProgressLayout->Content());
    FPleaseWait = new QLabel(FProgressLayout->Content());
    FPleaseWait->setAlignment(Qt::AlignCenter);
    FPleaseWait->setStyleSheet(QStringLiteral("color: white;"));
    busyColumn->addWidget(FIndicator, 0, Qt::AlignHCenter);
    busyColumn->addWidget(FPleaseWait);
}

void TPersonForm::SetLanguage()
{
    setWindowTitle(Lang(TxtPersonalData));
    // Tab i gets PageTitles[i], so both arrays must keep the tab order.
    for (size_t i = 0; i < PageTitles.size(); ++i)
        FPages->setTabText(static_cast<int>(i), Lang(PageTitles[i]));
    for (int row = 0; row < PersonLayout::RowCount; ++row) {
        const int key = RowCaptions[static_cast<size_t>(row)];
        QLabel* caption = FCaptions[static_cast<size_t>(row)];
        // Rows marked -1 get an empty caption; the others get the translated text plus a colon.
        caption->setText(key < 0 ? QString() : Lang(static_cast<TLangKey>(key)) + QLatin1Char(':'));
    }
    for (size_t i = 0; i < TextFields.size(); ++i)
        FTextFields[i]->SetCaption(Lang(static_cast<TLangKey>(RowCaptions[static_cast<size_t>(TextFields[i].Row)])));
    FBirthField->SetCaption(Lang(TxtDateOfBirth));
    FDeathField->SetCaption(Lang(TxtDateOfDeath));
    FMale->setText(Lang(TxtMale));
    FFemale->setText(Lang(TxtFemale));
    FAlive->setText(Lang(TxtAlive));
    FPortraitButtons[0]->setText(Lang(TxtShowInFamilyTree));
    FPortraitButtons[1]->setText(Lang(TxtChangePhoto));
    FPortraitButtons[2]->setText(Lang(TxtDeleteThisPerson));
    FPortrait->setAccessibleName(Lang(TxtPhoto));
    FSaveNote->setText(Lang(TxtSaveChanges));
    FNote->setAccessibleName(Lang(TxtNote));
    FClose->setText(Lang(TxtClose));
    FCropCancel->setText(Lang(TxtCancel));
    FPleaseWait->setText(Lang(TxtPleaseWait));
    // Child parts keep their own texts and are refreshed here as well.
    FDateDialog->SetLanguage();
    FPhotosPage->SetLanguage();
    FRelatives->SetLanguage();
    FDocumentsPage->SetLanguage();
    // The undo and redo texts start with the translated words, so they are rebuilt.
    UpdateUndoControls();
    // The display dates follow the language of their month names.
    FBirthField->SetText(FormatDisplayDate(FBirthDate));
    FDeathField->SetText(FormatDisplayDate(FDeathDate));
    // Caption widths change with the language, which moves the whole grid.
    ArrangePersonPage();
}

void TPersonForm::BuildUndoControls(QWidget* bar)
{
    // The bar's layout must already be a QHBoxLayout.
    auto* row = static_cast<QHBoxLayout*>(bar->layout());
    // One glyph colour for the menu, undo and redo icons.
    const QColor glyph(0xFF37474F);
    FUndoAction = new QAction(AppIcon(QStringLiteral("undo"), glyph), QString(), this);
    FUndoAction->setObjectName(QStringLiteral("UndoAction"));
    FUndoAction->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Z)});
    FRedoAction = new QAction(AppIcon(QStringLiteral("redo"), glyph), QString(), this);
    FRedoAction->setObjectName(QStringLiteral("RedoAction"));
    // Redo answers both Ctrl+Shift+Z and Ctrl+Y.
    FRedoAction->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    for (QAction* a : {FUndoAction, FRedoAction}) {
        // The whole window, overlays included; a text field being edited
        // keeps its own undo of the typed text.
        a->setShortcutContext(Qt::WindowShortcut);
        // Adding the actions to the form makes their shortcuts work anywhere in the window, not
        // only through the menu.
        addAction(a);
    }
    // Does nothing until SetUndoStack has given a stack.
    connect(FUndoAction, &QAction::triggered, this, [this] {
        if (FUndoStack)
            FUndoStack->undo();
    });
    connect(FRedoAction, &QAction::triggered, this, [this] {
        if (FUndoStack)
            FUndoStack->redo();
    });

    // The menu holds the same actions as the buttons, so texts and enabled states stay alike.
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("PersonMenu"));
    menu->addAction(FUndoAction);
    menu->addAction(FRedoAction);
    FMenuButton = new QToolButton(bar);
    FMenuButton->setObjectName(QStringLiteral("MenuBtn"));
    FMenuButton->setIcon(AppIcon(QStringLiteral("menu"), glyph));
    FMenuButton->setMenu(menu);
    // A click opens the menu at once instead of running a default action.
    FMenuButton->setPopupMode(QToolButton::InstantPopup);
    FMenuButton->setAutoRaise(true);
    FUndoButton = new QToolButton(bar);
    FUndoButton->setObjectName(QStringLiteral("UndoBtn"));
    // The buttons follow their action's icon, text and enabled state.
    FUndoButton->setDefaultAction(FUndoAction);
    FUndoButton->setAutoRaise(true);
    FRedoButton = new QToolButton(bar);
    FRedoButton->setObjectName(QStringLiteral("RedoBtn"));
    FRedoButton->setDefaultAction(FRedoAction);
    FRedoButton->setAutoRaise(true);
    row->addWidget(FMenuButton);
    row->addWidget(FUndoButton);
    row->addWidget(FRedoButton);
    // Without a stack yet, both actions start disabled.
    UpdateUndoControls();
}

void TPersonForm::SetUndoStack(QUndoStack* stack)
{
    // Removes every connection from the old stack to this form before switching.
    if (FUndoStack)
        FUndoStack->disconnect(this);
    FUndoStack = stack;
    if (stack) {
        // Any change of undo or redo state or text refreshes the controls.
        for (auto signal : {&QUndoStack::canUndoChanged, &QUndoStack::canRedoChanged})
            connect(stack, signal, this, &TPersonForm::UpdateUndoControls);
        for (auto signal : {&QUndoStack::undoTextChanged, &QUndoStack::redoTextChanged})
            connect(stack, signal, this, &TPersonForm::UpdateUndoControls);
    }
    // Also runs for a null stack, which disables both actions.
    UpdateUndoControls();
}

void TPersonForm::UpdateUndoControls()
{
    // Returns while the actions don't exist yet.
    if (!FUndoAction)
        return;
    // Example: key TxtUndo with edit "Rename" gives the translated word plus ": Rename"; an empty
    // edit gives the word alone.
    const auto name = [](TLangKey key, const QString& edit) {
        return edit.isEmpty() ? Lang(key) : Lang(key) + QStringLiteral(": ") + edit;
    };
    FUndoAction->setText(name(TxtUndo, FUndoStack ? FUndoStack->undoText() : QString()));
    FRedoAction->setText(name(TxtRedo, FUndoStack ? FUndoStack->redoText() : QString()));
    FUndoAction->setEnabled(FUndoStack && FUndoStack->canUndo());
    FRedoAction->setEnabled(FUndoStack && FUndoStack->canRedo());
    // Tooltip and accessible name repeat the action's full text.
    for (QToolButton* b : {FUndoButton, FRedoButton}) {
        b->setToolTip(b->defaultAction()->text());
        b->setAccessibleName(b->defaultAction()->text());
    }
    FMenuButton->setToolTip(Lang(TxtMenu));
    FMenuButton->setAccessibleName(Lang(TxtMenu));
}

// ---------------------------------------------------------------------------
// Layout

int TPersonForm::CaptionWidth() const
{
    // Widest caption in pixels, plus 5 as gap before the fields; empty captions count 0.
    int widest = 0;
    for (QLabel* caption : FCaptions)
        widest = std::max(widest, caption->fontMetrics().horizontalAdvance(caption->text()));
    return widest + 5;
}

void TPersonForm::ArrangePersonPage()
{
    // Returns until the person page exists; resizes and SetLanguage can call it first.
    if (!FPersonContent)
        return;
    // Rows taking space in the grid; rows 8 and 9 follow FDeathRowsShown.
    std::array<bool, PersonLayout::RowCount> shown;
    shown.fill(true);
    shown[DeathDateRow] = shown[9] = FDeathRowsShown;
    const int pageWidth = FPersonScroll->viewport()->width();
    // Computed from the window width, the viewport width and the caption width, with hidden rows
    // left out.
    const PersonLayout::TPageGeometry g = PersonLayout::PageGeometry(width(), pageWidth, CaptionWidth(), shown);
    // Exactly the viewport's width and the grid's height, so a taller grid scrolls vertically.
    FPersonContent->resize(pageWidth, g.Height);
    FPortrait->setGeometry(g.Portrait);
    // The portrait's size may have changed, so it is scaled again from the kept image.
    ShowPortrait(FPortraitImage);
    for (size_t i = 0; i < FPortraitButtons.size(); ++i)
        FPortraitButtons[i]->setGeometry(g.Buttons[i]);
    for (size_t row = 0; row < FRows.size(); ++row) {
        FCaptions[row]->setGeometry(g.Captions[row]);
        // An empty rectangle from PageGeometry hides that caption or field.
        FCaptions[row]->setVisible(!g.Captions[row].isEmpty());
        FRows[row]->setGeometry(g.Fields[row]);
        FRows[row]->setVisible(!g.Fields[row].isEmpty());
    }
    // The other pages' margins follow the window width through PagePadding.
    const int pad = PersonLayout::PagePadding(width());
    // Only pages whose content has a layout; the person page has none.
    for (QScrollArea* scroll : FPageScrolls)
        if (scroll != FPersonScroll && scroll->widget() && scroll->widget()->layout())
            scroll->widget()->layout()->setContentsMargins(pad, pad, pad, pad);
}

void TPersonForm::ShowDeathRows(bool shown)
{
    FDeathRowsShown = shown;
    ArrangePersonPage();
}

void TPersonForm::ShowPortrait(const QImage& picture)
{
    // The full image is kept, so each new size is scaled from it and not from an already shrunk
    // pixmap.
    FPortraitImage = picture;
    // A null picture or a label not yet laid out clears the label; the next ArrangePersonPage
    // draws it.
    if (picture.isNull() || FPortrait->width() <= 0) {
        FPortrait->clear();
        return;
    }
    // Example: a 200 × 250 label at ratio 2 scales the image into 400 × 500 with its aspect kept,
    // and the pixmap's ratio of 2 shows it at 200 × 250.
    const qreal dpr = FPortrait->devicePixelRatioF();
    QPixmap pixmap = QPixmap::fromImage(picture.scaled(FPortrait->size() * dpr, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    pixmap.setDevicePixelRatio(dpr);
    FPortrait->setPixmap(pixmap);
}

void TPersonForm::ResizeOverlays()
{
    // Only open overlays are resized to the window, the relatives' picker overlay included.
    for (TSlideOverlay* overlay : {FDateLayout, FCropLayout, FProgressLayout, FRelatives->PickerLayout()})
        if (overlay->isVisible()) {
            overlay->setGeometry(rect());
            overlay->Relayout();
        }
}

void TPersonForm::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    ArrangePersonPage();
    ResizeOverlays();
}

bool TPersonForm::eventFilter(QObject* watched, QEvent* event)
{
    // The viewport also resizes when its vertical scroll bar appears or goes, without the window
    // resizing.
    if (FPersonScroll && watched == FPersonScroll->viewport() && event->type() == QEvent::Resize)
        ArrangePersonPage();
    // The base call is returned, so the event goes on to the viewport.
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------
// Loading

void TPersonForm::LoadID(int ID)
{
    // Set until the end, so the toggled and textChanged handlers don't write while controls are
    // filled.
    FLoading = true;
    FPersonID = ID;

    // Overlays from the previous person are hidden at once.
    FDateLayout->HideNow();
    FProgressLayout->HideNow();
    FCropLayout->HideNow();
    FPages->setCurrentIndex(PersonPage);
    FCropViewer->Clear();
    // Unconfirmed typing from the previous person is dropped.
    for (TInlineField* field : FTextFields)
        field->Discard();

    for (size_t i = 0; i < TextFields.size(); ++i)
        FTextFields[i]->SetText(FDb.GetPersonString(ID, Col(TextFields[i].Column), QString()));
    FBirthDate = FDb.GetPersonString(ID, QStringLiteral("BIRTHDATE"), QString());
    FDeathDate = FDb.GetPersonString(ID, QStringLiteral("DEATHDATE"), QString());
    FBirthField->SetText(FormatDisplayDate(FBirthDate));
    FDeathField->SetText(FormatDisplayDate(FDeathDate));

    // Gender 1 checks Female; any other value checks Male.
    const int gender = FDb.GetPersonInteger(ID, QStringLiteral("GENDER"), 0);
    (gender == 1 ? FFemale : FMale)->setChecked(true);
    const bool alive = FDb.GetPersonBoolean(ID, QStringLiteral("ALIVE"), true);
    FAlive->setChecked(alive);
    // Stored here and applied by ArrangePersonPage at the end.
    FDeathRowsShown = !alive;

    const QImage photo = FDb.GetPersonPhoto(ID);
    FHasPhoto = !photo.isNull();
    // Without a photo the default picture for the gender is shown, and GenderChanged swaps it
    // later.
    ShowPortrait(FHasPhoto ? photo : DefaultPicture(gender));

    FNote->setPlainText(FDb.GetPersonNote(ID));
    // The note just loaded isn't counted as unsaved.
    FSaveNote->setEnabled(false);
    FPhotosPage->LoadID(ID);
    FDocumentsPage->LoadID(ID);

    FRelatives->Load(ID);

    // Cleared before the layout, so later user changes write again.
    FLoading = false;
    ArrangePersonPage();
    // Each person opens scrolled to the top.
    FPersonScroll->verticalScrollBar()->setValue(0);
}

// ---------------------------------------------------------------------------
// Person page

void TPersonForm::TextFieldConfirmed(int field, const QString& text)
{
    // field is the index into TextFields captured at build.
    EditPersonString(Col(TextFields[static_cast<size_t>(field)].Column), text);
}

void TPersonForm::GenderChanged()
{
    // Changes made while loading are only display.
    if (FLoading)
        return;
    const int gender = FFemale->isChecked() ? 1 : 0;
    EditPersonInteger(QStringLiteral("GENDER"), gender);
    // A real photo stays; only the default picture follows the gender.
    if (!FHasPhoto)
        ShowPortrait(DefaultPicture(gender));
}

void TPersonForm::AliveChanged()
{
    if (FLoading)
        return;
    const bool alive = FAlive->isChecked();
    EditPersonBoolean(QStringLiteral("ALIVE"), alive);
    // Unchecking Alive shows the death date and place rows.
    ShowDeathRows(!alive);
}

void TPersonForm::OpenDateMenu(const QString& dateText, int mode, int coupleID)
{
    // A second click while the dialog is open is ignored, so the mode and couple of the open
    // dialog stay.
    if (FDateLayout->IsOpen())
        return;
    // Stays 0 for the birth and death dates.
    FSelectCoupleID = coupleID;
    FDateDialog->SetLanguage();
    // The dialog starts on the stored date text.
    FDateDialog->Apply(dateText);
    FSelectDateMode = mode;
    FDateLayout->Open();
    // Focus starts on the dialog's child named "Qualifier".
    FDateDialog->findChild<QWidget*>(QStringLiteral("Qualifier"))->setFocus(Qt::OtherFocusReason);
}

void TPersonForm::DateSaveClicked()
{
    // The dialog's stored-form text, which the display fields format.
    const QString text = FDateDialog->DateText();
    // Modes 1 and 2 write a person date and update its copy and field; 3 and 4 write the couple's
    // date under FSelectCoupleID; any other mode writes nothing but still closes.
    switch (FSelectDateMode) {
    case 1:
        EditPersonString(QStringLiteral("BIRTHDATE"), text);
        FBirthDate = text;
        FBirthField->SetText(FormatDisplayDate(text));
        break;
    case 2:
        EditPersonString(QStringLiteral("DEATHDATE"), text);
        FDeathDate = text;
        FDeathField->SetText(FormatDisplayDate(text));
        break;
    // The partner rows aren't updated here.
    case 3:
        EditCoupleString(FSelectCoupleID, QStringLiteral("MARRIEDDATE"), text);
        break;
    case 4:
        EditCoupleString(FSelectCoupleID, QStringLiteral("DIVORCEDDATE"), text);
        break;
    default:
        break;
    }
    CloseDateDialog();
}

void TPersonForm::CloseDateDialog()
{
    FDateLayout->Close();
    // Focus goes to the birth date field whichever date was edited.
    FBirthField->setFocus(Qt::OtherFocusReason);
}

// ---------------------------------------------------------------------------
// Note page

void TPersonForm::NotePageShown()
{
    // After the page switch has settled, so the field keeps the focus.
    QTimer::singleShot(0, FNote, [this] { FNote->setFocus(Qt::OtherFocusReason); });
}

void TPersonForm::SaveNoteClicked()
{
    // The whole text is one edit; the button stays off until the next typing.
    EditPersonNote(FNote->toPlainText());
    FSaveNote->setEnabled(false);
}

// ---------------------------------------------------------------------------
// Portrait

void TPersonForm::PhotoBtnClick()
{
    // The folder of the last picked picture is remembered in the settings.
    const QString initialDir = FSettings.GetString(QStringLiteral("InitialDir"), QString());
    const QString file = QFileDialog::getOpenFileName(
        this, Lang(TxtChangePhoto), initialDir,
        QStringLiteral("All (*);;Jpeg (*.jpeg);;Jpg (*.jpg);;Bitmap (*.bmp)"));
    // An empty name means the dialog was cancelled; a path that isn't a file is ignored too.
    if (file.isEmpty() || !QFileInfo(file).isFile())
        return;
    // Remembered even if the crop is later cancelled.
    FSettings.SetString(QStringLiteral("InitialDir"), QFileInfo(file).absolutePath());
    ShowPhotoCrop(file);
}

bool TPersonForm::ShowPhotoCrop(const QString& fileName)
{
    QImage picture;
    try {
        // An unsupported file ends in EPictureError; the error dialog is shown and nothing opens.
        picture = PictureOps::LoadPicture(fileName, Lang(TxtFileNotSupported));
    } catch (const PictureOps::EPictureError&) {
        ShowErrorDialog(Lang(TxtFileNotSupported), this);
        return false;
    }
    // The panel is at most 300 × 400; the viewer takes what the buttons leave.
    const int viewerWidth = std::min(300, width()) - 20;
    // Example: for 800 × 600 the viewer is 280 wide and min(400, 560) − 70 = 330 high; for 300 ×
    // 300 it is 280 × 190, never below 100 or above 330.
    const int viewerHeight = std::clamp(std::min(400, height() - 40) - 70, 100, 330);
    FCropViewer->setFixedSize(viewerWidth, viewerHeight);
    FCropViewer->SetPicture(picture);
    FCropLayout->Open();
    FCropViewer->setFocus(Qt::OtherFocusReason);
    // Returns false only when the picture couldn't be loaded.
    return true;
}

void TPersonForm::CropDoneClicked()
{
    // Read before closing the panel.
    const QImage picture = FCropViewer->Picture();
    const QRect region = FCropViewer->Region();
    FCropLayout->Close();
    // A missing picture or empty crop region stores nothing.
    if (picture.isNull() || region.isEmpty())
        return;
    // The ID is captured, so the portrait goes to the person it was cut for even if another person
    // is loaded meanwhile.
    const int id = FPersonID;
    // The delay is copied into the job lambda.
    const int delay = PortraitDelayMs;
    FProgressLayout->Open();
    // The first lambda computes the portrait, the second receives it, the third receives an error
    // text.
    FJobs->Run(
        [picture, region, delay] {
            // A moment for the "Please wait..." overlay to be seen.
            if (delay > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(delay));
            // Crops the chosen region of the picture into the portrait.
            return PictureOps::CropPortrait(picture, region);
        },
        [this, id](const QImage& portrait) {
            // The busy overlay goes before the write.
            FProgressLayout->HideNow();
            // Stored for the captured person even when the window now shows someone else.
            EditPersonPhoto(id, portrait);
            // Only shown if that person is still the one on screen.
            if (id == FPersonID) {
                FHasPhoto = true;
                ShowPortrait(portrait);
            }
        },
        [this](const QString&) {
            // Nothing was stored; the portrait stays as it was.
            FProgressLayout->HideNow();
        });
}

// ---------------------------------------------------------------------------
// Show in tree, delete

void TPersonForm::ShowInFamilyTreeClicked()
{
    // Read before close, then sent with the request.
    const int id = FPersonID;
    close();
    emit ShowInTreeRequested(id);
}

void TPersonForm::DeletePersonClicked()
{
    // Nothing happens unless the user confirms.
    if (!ConfirmDialog(Lang(TxtConfirmDeletePerson), this))
        return;
    const int id = FPersonID;
    // Closed before the request, so when removal arrives through the notifier, PersonRemoving
    // finds the window hidden and does nothing.
    close();
    emit RemovePersonRequested(id);
}

void TPersonForm::PersonRemoving(int ID)
{
    // Only the shown person, and only while the window is visible.
    if (ID == FPersonID && isVisible())
        close();
}

void TPersonForm::ShowStoredField(int ID, const QString& field)
{
    // Changes to other persons, or with no person loaded, are ignored.
    if (ID != FPersonID || FPersonID == 0)
        return;
    // The controls are set without writing back what they show.
    FLoading = true;
    // A text field being edited keeps the user's typing.
    for (size_t i = 0; i < TextFields.size(); ++i)
        if (field == Col(TextFields[i].Column) && !FTextFields[i]->Editing())
            FTextFields[i]->SetText(FDb.GetPersonString(ID, field, QString()));
    // Read for both the GENDER and PHOTO branches, which need the default picture's gender.
    const int gender = FDb.GetPersonInteger(ID, QStringLiteral("GENDER"), 0);
    if (field == QLatin1String("BIRTHDATE")) {
        FBirthDate = FDb.GetPersonString(ID, field, QString());
        FBirthField->SetText(FormatDisplayDate(FBirthDate));
    } else if (field == QLatin1String("DEATHDATE")) {
        FDeathDate = FDb.GetPersonString(ID, field, QString());
        FDeathField->SetText(FormatDisplayDate(FDeathDate));
    } else if (field == QLatin1String("GENDER")) {
        (gender == 1 ? FFemale : FMale)->setChecked(true);
        if (!FHasPhoto)
            ShowPortrait(DefaultPicture(gender));
    } else if (field == QLatin1String("ALIVE")) {
        const bool alive = FDb.GetPersonBoolean(ID, field, true);
        FAlive->setChecked(alive);
        ShowDeathRows(!alive);
    } else if (field == QLatin1String("PHOTO")) {
        const QImage photo = FDb.GetPersonPhoto(ID);
        FHasPhoto = !photo.isNull();
        ShowPortrait(FHasPhoto ? photo : DefaultPicture(gender));
    } else if (field == QLatin1String("NOTE") && !FSaveNote->isEnabled()) {
        // Unsaved typing in the note wins over the stored text.
        FNote->setPlainText(FDb.GetPersonNote(ID));
    }
    // Cleared so user changes write again.
    FLoading = false;
}

void TPersonForm::SetTreeBusy(bool busy)
{
    // While the photos page is busy, the relatives pages are told and the busy overlay covers the
    // window.
    FRelatives->SetStoreBusy(busy);
    if (busy)
        FProgressLayout->ShowNow();
    else
        FProgressLayout->HideNow();
}

// ---------------------------------------------------------------------------
// Keyboard, closing

void TPersonForm::keyPressEvent(QKeyEvent* e)
{
    // Enter confirms the open overlay, the date dialog first.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        if (FDateLayout->IsOpen()) {
            DateSaveClicked();
            return;
        }
        if (FCropLayout->IsOpen()) {
            CropDoneClicked();
            return;
        }
    }
    // Escape closes the innermost thing: date dialog, crop panel, relatives pages, then the first
    // text field being edited.
    if (e->key() == Qt::Key_Escape) {
        if (FDateLayout->IsOpen()) {
            CloseDateDialog();
            return;
        }
        if (FCropLayout->IsOpen()) {
            FCropLayout->Close();
            return;
        }
        if (FRelatives->HandleEscape())
            return;
        for (TInlineField* field : FTextFields)
            if (field->Editing()) {
                field->Discard();
                return;
            }
    }
    // Other keys, and keys no branch used, go to the default handling.
    QWidget::keyPressEvent(e);
}

void TPersonForm::closeEvent(QCloseEvent* e)
{
    // Typed but unconfirmed text is dropped with the window.
    for (TInlineField* field : FTextFields)
        field->Discard();
    // Overlays are hidden at once.
    FDateLayout->HideNow();
    FCropLayout->HideNow();
    // Pending edits on the relatives pages are dropped too.
    FRelatives->Discard();
    // Placement is saved on every close, under PlacementName.
    StoreFormPlacement(*this, FSettings, PlacementName);
    // Accepted, so the window hides; it isn't deleted.
    e->accept();
}

// ---------------------------------------------------------------------------
// Writes

// Each is one undoable edit; the drawn boxes follow the notifier.

void TPersonForm::EditPersonString(const QString& field, const QString& value)
{
    // Writes to the loaded person, FPersonID.
    FEdits.SetPersonString(FPersonID, field, value);
}

void TPersonForm::EditPersonInteger(const QString& field, int value)
{
    // Used for the gender, 1 for female, 0 for male.
    FEdits.SetPersonInteger(FPersonID, field, value);
}

void TPersonForm::EditPersonBoolean(const QString& field, bool value)
{
    // Used for the alive flag.
    FEdits.SetPersonBoolean(FPersonID, field, value);
}

void TPersonForm::EditPersonNote(const QString& note)
{
    // The note is written as a whole text.
    FEdits.SetPersonNote(FPersonID, note);
}

void TPersonForm::EditPersonPhoto(int ID, const QImage& photo)
{
    // Takes an explicit ID, as the crop job may finish after another person is loaded.
    FEdits.SetPersonPhoto(ID, photo);
}

void TPersonForm::EditCoupleString(int coupleID, const QString& field, const QString& value)
{
    // Couple dates go to the couple named, not to the loaded person.
    FEdits.SetCoupleString(coupleID, field, value);
}
