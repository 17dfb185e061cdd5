/*
 * Keeps the three relatives pages and the person picker in step with the tree store. Load builds
 * every tile from the store; tile buttons and picker results become TTreeEdits calls and never
 * touch tiles directly. The notifier's Changed reaches StoreChanged, which only records what must
 * be rebuilt or refreshed and starts a zero-interval single-shot timer. Refresh then does that
 * work after the current event, unless a tree load holds the store, in which case
 * SetStoreBusy(false) restarts the timer. Tile clicks and picker results are likewise deferred
 * with zero-delay timers, so no tile is freed while its own signal is being handled.
 */
#include "person/RelativesPages.h"

#include <QApplication>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include "person/InlineField.h"
#include "person/PartnerRect.h"
#include "person/PersonPicker.h"
#include "person/RelativeRules.h"
#include "person/RelativeTiles.h"
#include "settings/LangUtils.h"
#include "store/TreeColumns.h"
#include "store/TreeDataBase.h"
#include "store/TreeEdits.h"
#include "store/TreeNotifier.h"
#include "widgets/AppIcon.h"
#include "widgets/MessageDialog.h"
#include "widgets/SlideOverlay.h"

using namespace TreeColumns;

namespace {

constexpr QRgb GlyphColor = 0xFF37474F;

/// Frees tiles once the current event is over (one of them may be the
/// sender of what is being handled).
template <class T>
void DropTiles(QList<T*>& tiles)
{
    // std::as_const keeps the range loop from detaching the list.
    for (T* tile : std::as_const(tiles)) {
        // Hidden at once so it leaves the page now, while deleteLater defers the free to the event
        // loop.
        tile->hide();
        tile->deleteLater();
    }
    // Cleared so that no later lookup reaches a tile that only waits for deletion.
    tiles.clear();
}

/// The person whose tile (or a control inside it) has the focus, or 0.
template <class T>
int FocusedTile(const QList<T*>& tiles)
{
    QWidget* focus = QApplication::focusWidget();
    // The focus may sit in a control inside a tile, such as an inline field of a partner tile,
    // hence the ancestor test.
    for (T* tile : tiles)
        if (focus && (focus == tile || tile->isAncestorOf(focus)))
            return tile->PersonID();
    return 0;
}

/// Gives the focus back to the tile of `id` after a rebuild, else to `fallback`.
template <class T>
void RestoreFocus(const QList<T*>& tiles, int id, QWidget* fallback)
{
    for (T* tile : tiles)
        if (tile->PersonID() == id) {
            tile->setFocus(Qt::OtherFocusReason);
            return;
        }
    fallback->setFocus(Qt::OtherFocusReason);
}

} // namespace

// BuildPage writes FAddParent, FAddPartner and FAddChild through a reference inside this list;
// that works because they are declared, and so initialised to null, before the column members.
TRelativesPages::TRelativesPages(TTreeEdits& edits, QScrollArea* parentsPage, QScrollArea* spousesPage,
                                 QScrollArea* childrenPage, QWidget* window)
    : QObject(window)
    , FEdits(edits)
    , FDb(edits.DataBase())
    , FWindow(window)
    , FParentColumn(BuildPage(parentsPage, FAddParent, "AddParentBtn", "add_parent"))
    , FPartnerColumn(BuildPage(spousesPage, FAddPartner, "AddPartnerBtn", "add_spouse"))
    , FChildColumn(BuildPage(childrenPage, FAddChild, "AddChildBtn", "add_child"))
    , FPickerLayout(new TSlideOverlay(TSlideOverlay::TKind::Tall, window))
    , FPicker(nullptr)
    , FRefreshTimer(new QTimer(this))
{
    FPickerLayout->setObjectName(QStringLiteral("SelectLayout"));
    auto* pickerColumn = new QVBoxLayout(FPickerLayout->Content());
    pickerColumn->setContentsMargins(0, 0, 0, 0);
    // The picker lives in the overlay's content, so it slides in and out with the overlay.
    FPicker = new TPersonPicker(FDb, FPickerLayout->Content());
    pickerColumn->addWidget(FPicker);

    connect(FAddParent, &QPushButton::clicked, this, &TRelativesPages::AddParentBtnClick);
    connect(FAddPartner, &QPushButton::clicked, this, &TRelativesPages::AddPartnerBtnClick);
    connect(FAddChild, &QPushButton::clicked, this, &TRelativesPages::AddChildBtnClick);
    connect(FPicker, &TPersonPicker::Picked, this, &TRelativesPages::PickerPicked);
    connect(FPicker, &TPersonPicker::CreateClicked, this, &TRelativesPages::CreatePersonBtnClick);
    connect(FPicker, &TPersonPicker::CancelClicked, this, &TRelativesPages::ClosePicker);
    connect(FPickerLayout, &TSlideOverlay::OutsideClicked, this, &TRelativesPages::ClosePicker);
    // The candidate list is emptied only once the overlay has finished closing, not when closing
    // starts.
    connect(FPickerLayout, &TSlideOverlay::Closed, FPicker, &TPersonPicker::Clear);

    // With interval 0 and single shot, several Changed signals in one event merge into a single
    // Refresh; start on a running timer just restarts it.
    FRefreshTimer->setSingleShot(true);
    FRefreshTimer->setInterval(0);
    connect(FRefreshTimer, &QTimer::timeout, this, &TRelativesPages::Refresh);
    // Without a notifier the tiles show the store as of the last Load.
    if (TTreeNotifier* notifier = FEdits.Notifier())
        connect(notifier, &TTreeNotifier::Changed, this, &TRelativesPages::StoreChanged);
    SetLanguage();
}

TRelativesPages::~TRelativesPages() = default;

QVBoxLayout* TRelativesPages::BuildPage(QScrollArea* page, QPushButton*& addButton, const char* buttonName,
                                        const char* icon)
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setSpacing(10);
    addButton = new QPushButton(content);
    addButton->setObjectName(QString::fromLatin1(buttonName));
    addButton->setIcon(AppIcon(QString::fromLatin1(icon), QColor::fromRgba(GlyphColor)));
    addButton->setIconSize(QSize(24, 24));
    addButton->setMinimumHeight(40);
    // The button sits at index 0 and the stretch stays last; tiles are inserted at list size + 1
    // between them, e.g. the first at 1, the second at 2.
    column->addWidget(addButton);
    column->addStretch(1);
    page->setWidget(content);
    page->setWidgetResizable(true);
    return column;
}

void TRelativesPages::SetLanguage()
{
    FAddParent->setText(Lang(TxtAddParent));
    FAddPartner->setText(Lang(TxtAddSpouse));
    FAddChild->setText(Lang(TxtAddChildren));
    for (TParentRect* tile : std::as_const(FParentList))
        tile->SetLanguage();
    for (TPartnerRect* tile : std::as_const(FPartnerList))
        tile->SetLanguage();
    for (TChildRect* tile : std::as_const(FChildList))
        tile->SetLanguage();
    FPicker->SetLanguage();
}

// ---------------------------------------------------------------------------
// Loading

void TRelativesPages::Load(int personID)
{
    // A full reload makes every pending refresh moot, so the timer, the flags and the change sets
    // are reset first.
    FPersonID = personID;
    FRefreshTimer->stop();
    FReloadParents = FReloadPartners = FReloadChilds = false;
    FChangedPersons.clear();
    FChangedCouples.clear();
    // No slide-out here: the picker is hidden and emptied at once.
    FPickerLayout->HideNow();
    FPicker->Clear();
    LoadParents();
    LoadPartners();
    LoadChilds();
}

void TRelativesPages::LoadParents()
{
    DropTiles(FParentList);
    FAddParent->show();
    // Parent1 first, then Parent2; a value of 0 or below means the slot is empty and gets no tile.
    for (const QString& slot : {Parent1, Parent2})
        if (const int id = FDb.GetPersonInteger(FPersonID, slot, 0); id > 0)
            AddParentTile(id);
}

void TRelativesPages::LoadPartners()
{
    DropTiles(FPartnerList);
    TIDList couples;
    FDb.GetCouples(FPersonID, couples);
    for (const int couple : std::as_const(couples))
        AddPartnerTile(couple);
}

void TRelativesPages::LoadChilds()
{
    DropTiles(FChildList);
    TIDList childs;
    FDb.GetChilds(FPersonID, childs);
    for (const int child : std::as_const(childs))
        AddChildTile(child);
}

void TRelativesPages::AddParentTile(int ID)
{
    auto* tile = new TParentRect(ID, FParentColumn->parentWidget());
    tile->setObjectName(QStringLiteral("ParentRect"));
    tile->LoadContent(FDb);
    // Directly under the previous tile (the first under "Add parent").
    FParentColumn->insertWidget(int(FParentList.size()) + 1, tile);
    tile->show();
    FParentList.append(tile);
    // These edits change only the store; the tiles follow later through the notifier.
    connect(tile, &TParentRect::OnDelete, this, [this](TParentRect*, int id) { FEdits.UnlinkParent(FPersonID, id); });
    connect(tile, &TParentRect::OnMoveUp, this, [this](TParentRect*, int id) { FEdits.MoveParentUp(FPersonID, id); });
    connect(tile, &TParentRect::OnMoveDown, this,
            [this](TParentRect*, int id) { FEdits.MoveParentDown(FPersonID, id); });
    // Captures the person ID rather than the tile, which may be gone when the deferred open runs.
    connect(tile, &TRoundTile::Clicked, this, [this, ID] { OpenLater(ID); });
    // Shown with zero or one parent tile; a second tile hides it.
    FAddParent->setVisible(FParentList.size() <= 1);
    // Recomputed for every tile because appending changes which tile is last; with two tiles the
    // first gets only Down and the second only Up.
    SetParentMoveButtons();
}

void TRelativesPages::SetParentMoveButtons()
{
    const int count = int(FParentList.size());
    for (int i = 0; i < count; ++i) {
        const RelativeRules::TMoveButtons b = RelativeRules::ParentMoveButtons(i, count);
        FParentList[i]->SetMoveButtons(b.Up, b.Down);
    }
}

void TRelativesPages::AddPartnerTile(int coupleID)
{
    // Couples without another partner, or with the person as both partners, get no tile, so
    // FPartnerList can be shorter than the couple list.
    const int partner = RelativeRules::PartnerOf(FDb.GetCoupleInteger(coupleID, Partner1, 0),
                                                 FDb.GetCoupleInteger(coupleID, Partner2, 0), FPersonID);
    if (partner == 0)
        return;
    auto* tile = new TPartnerRect(coupleID, partner, FPartnerColumn->parentWidget());
    tile->LoadContent(FDb);
    FPartnerColumn->insertWidget(int(FPartnerList.size()) + 1, tile);
    tile->show();
    FPartnerList.append(tile);
    connect(tile, &TPartnerRect::OnDelete, this,
            [this](TPartnerRect*, int couple, int) { FEdits.UnlinkPartner(couple); });
    connect(tile, &TPartnerRect::OnPartnerClick, this, [this](TPartnerRect*, int id) { OpenLater(id); });
    connect(tile, &TPartnerRect::RelationshipChosen, this, [this](TPartnerRect* t, int value) {
        FEdits.SetCoupleInteger(t->CoupleID(), Relationship, value);
    });
    connect(tile, &TPartnerRect::MarriedPlaceConfirmed, this, [this](TPartnerRect* t, const QString& place) {
        FEdits.SetCoupleString(t->CoupleID(), MarriedPlace, place);
    });
    connect(tile, &TPartnerRect::DateClicked, this, [this](TPartnerRect* t, int mode) {
        // Mode 3 sends the stored marriage date, any other mode the divorce date.
        emit DateRequested(mode == 3 ? t->MarriedDate() : t->DivorcedDate(), mode, t->CoupleID());
    });
}

void TRelativesPages::AddChildTile(int ID)
{
    auto* tile = new TChildRect(ID, FChildColumn->parentWidget());
    tile->setObjectName(QStringLiteral("ChildRect"));
    tile->LoadContent(FDb);
    FChildColumn->insertWidget(int(FChildList.size()) + 1, tile);
    tile->show();
    FChildList.append(tile);
    connect(tile, &TChildRect::OnDelete, this, [this](TChildRect*, int id) { FEdits.UnlinkChild(FPersonID, id); });
    connect(tile, &TRoundTile::Clicked, this, [this, ID] { OpenLater(ID); });
}

void TRelativesPages::OpenLater(int ID)
{
    // Opening another person frees the clicked tile: not inside its handler.
    QTimer::singleShot(0, this, [this, ID] { emit OpenPersonRequested(ID); });
}

// ---------------------------------------------------------------------------
// Following the store

void TRelativesPages::StoreChanged(const TTreeChanges& changes)
{
    // Adding or removing a person, or changing any name field, drops the picker's search index,
    // since its cached keys would be stale; this runs even with no person loaded.
    for (const TRecordChange& r : changes.Records)
        if (r.Record == TTreeRecord::Person
            && (r.Kind != TRecordChange::Changed || r.Fields.contains(FirstName) || r.Fields.contains(MiddleName)
                || r.Fields.contains(Surname) || r.Fields.contains(MarryName)))
            FPicker->DropSearchIndex();
    if (FPersonID == 0)
        return;
    const int me = FPersonID;
    for (const TRecordChange& r : changes.Records) {
        if (r.Record == TTreeRecord::Person) {
            // A person added or removed, or a change of a parent field, can change who is parent
            // or child of the loaded person.
            const bool links = r.Kind != TRecordChange::Changed || r.Fields.contains(Parent1)
                || r.Fields.contains(Parent2);
            if (links) {
                if (r.ID == me)
                    FReloadParents = true;
                // Before and after values both count: a child just unlinked only matches on its
                // before value, a child just linked only on its after value. E.g. person 7 going
                // from Parent1 = me to 0 reloads the children.
                for (const int p : {r.IntBefore(Parent1), r.IntBefore(Parent2), r.IntAfter(Parent1),
                                    r.IntAfter(Parent2)})
                    if (p == me && r.ID != me)
                        FReloadChilds = true;
            }
            // Plain changes are remembered for a content refresh of any tile that shows that
            // person.
            if (r.Kind == TRecordChange::Changed)
                FChangedPersons.insert(r.ID);
        } else if (r.Record == TTreeRecord::Couple) {
            // Couples that held the loaded person before or after the change are the only ones
            // that matter.
            const bool mine = r.IntBefore(Partner1) == me || r.IntBefore(Partner2) == me
                || r.IntAfter(Partner1) == me || r.IntAfter(Partner2) == me;
            if (!mine)
                continue;
            // A new or removed couple, or a changed partner, needs the page rebuilt; other couple
            // fields only refresh that one tile.
            if (r.Kind != TRecordChange::Changed || r.Fields.contains(Partner1) || r.Fields.contains(Partner2))
                FReloadPartners = true;
            else
                FChangedCouples.insert(r.ID);
        }
    }
    // The timer starts only when there is pending work, and never while it is pointless.
    if (FReloadParents || FReloadPartners || FReloadChilds || !FChangedPersons.isEmpty()
        || !FChangedCouples.isEmpty())
        FRefreshTimer->start();
}

void TRelativesPages::SetStoreBusy(bool busy)
{
    FStoreBusy = busy;
    // Catches up on everything gathered while the tree load ran.
    if (!busy && (FReloadParents || FReloadPartners || FReloadChilds || !FChangedPersons.isEmpty()
                  || !FChangedCouples.isEmpty()))
        FRefreshTimer->start();
}

void TRelativesPages::Refresh()
{
    // Not while the loader reads the store; SetStoreBusy(false) comes back.
    if (FStoreBusy)
        return;
    if (FReloadParents) {
        // The focused person is read before the tiles are dropped, because the rebuilt tiles are
        // new widgets.
        const int focused = FocusedTile(FParentList);
        LoadParents();
        if (focused)
            RestoreFocus(FParentList, focused, FAddParent->isVisible() ? FAddParent : FWindow);
    }
    if (FReloadPartners) {
        const int focused = FocusedTile(FPartnerList);
        LoadPartners();
        if (focused)
            RestoreFocus(FPartnerList, focused, FAddPartner);
    }
    if (FReloadChilds) {
        const int focused = FocusedTile(FChildList);
        LoadChilds();
        if (focused)
            RestoreFocus(FChildList, focused, FAddChild);
    }
    // Names, dates and pictures of relatives, and the couples' own data.
    if (!FChangedPersons.isEmpty()) {
        for (TParentRect* t : std::as_const(FParentList))
            if (!FReloadParents && FChangedPersons.contains(t->PersonID()))
                t->LoadContent(FDb);
        for (TChildRect* t : std::as_const(FChildList))
            if (!FReloadChilds && FChangedPersons.contains(t->PersonID()))
                t->LoadContent(FDb);
        for (TPartnerRect* t : std::as_const(FPartnerList))
            if (!FReloadPartners && FChangedPersons.contains(t->PartnerID()))
                t->DataRect()->LoadContent(FDb);
    }
    if (!FReloadPartners)
        for (TPartnerRect* t : std::as_const(FPartnerList))
            if (FChangedCouples.contains(t->CoupleID())) {
                t->SetRelationship(FDb.GetCoupleInteger(t->CoupleID(), Relationship, 0));
                t->SetMarriedDate(FDb.GetCoupleString(t->CoupleID(), MarriedDate, QString()));
                // An edit of the marriage place in progress is not overwritten by the stored
                // value.
                if (!t->MarriedPlaceField()->Editing())
                    t->SetMarriedPlace(FDb.GetCoupleString(t->CoupleID(), MarriedPlace, QString()));
                t->SetDivorcedDate(FDb.GetCoupleString(t->CoupleID(), DivorcedDate, QString()));
            }
    // Everything pending has been applied, so the flags and sets start empty for the next changes.
    FReloadParents = FReloadPartners = FReloadChilds = false;
    FChangedPersons.clear();
    FChangedCouples.clear();
}

// ---------------------------------------------------------------------------
// The picker

int TRelativesPages::SelectPersonMode() const
{
    return FPicker->SelectPersonMode();
}

void TRelativesPages::AddParentBtnClick()
{
    OpenPicker(RelativeRules::SelectParent);
}

void TRelativesPages::AddPartnerBtnClick()
{
    OpenPicker(RelativeRules::SelectPartner);
}

void TRelativesPages::AddChildBtnClick()
{
    OpenPicker(RelativeRules::SelectChild);
}

void TRelativesPages::OpenPicker(int mode)
{
    // With no person loaded there is nothing to link to, so the picker stays closed.
    if (FPersonID == 0)
        return;
    FPickerLayout->Open();
    FPicker->Start(FPersonID, mode);
}

void TRelativesPages::ClosePicker()
{
    // The mode ends now; the list empties when the panel has slid out.
    if (!FPickerLayout->IsOpen())
        return;
    FPicker->EndPicking();
    FPickerLayout->Close();
}

void TRelativesPages::PickerPicked(int ID)
{
    // The mode is read before EndPicking and handed to the deferred link, which does not read the
    // picker again.
    const int mode = FPicker->SelectPersonMode();
    FPicker->EndPicking();
    FPickerLayout->Close();
    // After the tile's click: linking may ask the user, and the list goes.
    QTimer::singleShot(0, this, [this, ID, mode] { LinkSelectedPerson(ID, mode); });
}

void TRelativesPages::CreatePersonBtnClick()
{
    const int mode = FPicker->SelectPersonMode();
    // Hidden at once rather than slid out, and emptied, before the edit creates the person.
    FPickerLayout->HideNow();
    FPicker->Clear();
    // -1 tells NewRelativeGender that there is no parent tile; otherwise the first tile's stored
    // gender is used.
    const int firstParentGender =
        FParentList.isEmpty() ? -1 : FDb.GetPersonInteger(FParentList.first()->PersonID(), Gender, 0);
    // Any stored gender other than 1 counts as male; e.g. gender 2 gives true, so a new partner
    // gets 1.
    const bool male = FDb.GetPersonInteger(FPersonID, Gender, 0) != 1;
    const int gender = RelativeRules::NewRelativeGender(mode, firstParentGender, male);
    // Mode 0 creates nothing.
    switch (mode) {
    case RelativeRules::SelectParent:
        FEdits.CreateParent(FPersonID, gender);
        break;
    case RelativeRules::SelectPartner:
        FEdits.CreatePartner(FPersonID, gender);
        break;
    case RelativeRules::SelectChild:
        FEdits.CreateChild(FPersonID, gender);
        break;
    default:
        break;
    }
}

void TRelativesPages::LinkSelectedPerson(int ID, int mode)
{
    // The deferred call may run when no person is loaded; IDs of 0 or below are ignored.
    if (FPersonID == 0 || ID <= 0)
        return;
    switch (mode) {
    case RelativeRules::SelectParent:
        FEdits.LinkParent(FPersonID, ID);
        break;
    case RelativeRules::SelectPartner:
        FEdits.LinkPartner(FPersonID, ID);
        break;
    case RelativeRules::SelectChild:
        // A child with both parent slots set gets a message and no edit.
        if (FDb.GetPersonInteger(ID, Parent1, 0) > 0 && FDb.GetPersonInteger(ID, Parent2, 0) > 0) {
            ShowMessageDialog(Lang(TxtChildHasTwoParents), FWindow, QStringLiteral("TwoParentsDialog"));
            return;
        }
        FEdits.LinkChild(FPersonID, ID);
        break;
    default:
        break;
    }
}

void TRelativesPages::Discard()
{
    FPickerLayout->HideNow();
    FPicker->Clear();
    // Inline editors of the partner tiles are ended without writing to the store.
    for (TPartnerRect* t : std::as_const(FPartnerList))
        t->DiscardEditing();
}

bool TRelativesPages::HandleEscape()
{
    // The open picker takes Escape first; only when it is closed does an inline editor get it.
    if (FPickerLayout->IsOpen()) {
        ClosePicker();
        return true;
    }
    // Only the first tile with an active editor is discarded; false leaves Escape to the caller.
    for (TPartnerRect* t : std::as_const(FPartnerList))
        if (t->RelationshipField()->Editing() || t->MarriedPlaceField()->Editing()) {
            t->DiscardEditing();
            return true;
        }
    return false;
}
