/*
 * Builds a media page's toolbar from a list of action definitions. Each definition yields one
 * toolbar button and, when InMenu is set, one entry in a drop-down overlay that is a child of the
 * page. Every click, from a button or an entry, goes to Run, which ignores disabled actions,
 * handles the selection toggles and the delete confirmation itself and emits Triggered for the
 * rest. FControls keeps each definition with its controls, so lookups, enabling, hints and
 * width-based hiding all walk the same list. One event filter refits the open drop-down when the
 * page is resized, closes it on Escape and lets Enter click a watched button.
 */
#include "person/MediaToolbar.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "widgets/AppIcon.h"
#include "widgets/MenuEntry.h"
#include "widgets/MessageDialog.h"
#include "widgets/SlideOverlay.h"
#include "widgets/ToolButton.h"

// NeverShown is tested first because -1 would otherwise pass width >= hideBelow at every width.
// For example, hideBelow 400 hides the button at width 350 and shows it at width 400.
bool MediaButtonShown(int hideBelow, int width)
{
    if (hideBelow == TMediaActionDef::NeverShown)
        return false;
    return hideBelow == TMediaActionDef::AlwaysShown || width >= hideBelow;
}

QString MediaActionName(TMediaAction action)
{
    switch (action) {
    case TMediaAction::Add: return QStringLiteral("Add");
    case TMediaAction::SaveTo: return QStringLiteral("SaveTo");
    case TMediaAction::Share: return QStringLiteral("Share");
    case TMediaAction::Delete: return QStringLiteral("Delete");
    case TMediaAction::Back: return QStringLiteral("Back");
    case TMediaAction::Next: return QStringLiteral("Next");
    case TMediaAction::ZoomIn: return QStringLiteral("ZoomIn");
    case TMediaAction::ZoomOut: return QStringLiteral("ZoomOut");
    case TMediaAction::SelectMode: return QStringLiteral("SelectMode");
    case TMediaAction::SelectAll: return QStringLiteral("SelectAll");
    case TMediaAction::SingleView: return QStringLiteral("SingleView");
    case TMediaAction::MultiView: return QStringLiteral("MultiView");
    }
    // Reached only for a value outside the enumerators listed above.
    return {};
}

TMediaToolbar::TMediaToolbar(std::vector<TMediaActionDef> actions, QWidget* page, QWidget* parent)
    : QWidget(parent)
    , FPage(page)
{
    setObjectName(QStringLiteral("MediaToolbar"));
    setFixedHeight(BarHeight);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    // The menu button comes first: the drop-down opens below it, at the left.
    FMenuBtn = new TToolButton(QStringLiteral("menu"), this);
    FMenuBtn->setObjectName(QStringLiteral("MenuBtn"));
    row->addWidget(FMenuBtn);

    // Parented to page rather than to the toolbar; its entries go into the overlay's content
    // widget.
    FMenu = new TSlideOverlay(TSlideOverlay::TKind::DropDown, page);
    FMenu->setObjectName(QStringLiteral("MenuLayout"));
    auto* entries = new QVBoxLayout(FMenu->Content());
    entries->setContentsMargins(0, 0, 0, 1);
    entries->setSpacing(0);

    for (const TMediaActionDef& def : actions) {
        // The definition is copied in first; the button and entry pointers are filled in below
        // before the record is appended.
        TControls c{def};
        const QString name = MediaActionName(def.Action);
        auto* button = new TToolButton(def.Icon, this);
        button->setObjectName(name + QStringLiteral("Btn"));
        // Tab focus only, so a mouse click does not move focus onto the button.
        button->setFocusPolicy(Qt::TabFocus);
        button->installEventFilter(this);
        row->addWidget(button);
        // The action is captured by value, so each lambda runs its own action.
        connect(button, &QAbstractButton::clicked, this, [this, a = def.Action] { Run(a); });
        c.Button = button;
        if (def.InMenu) {
            auto* entry = new TMenuEntry(def.Icon, FMenu->Content());
            entry->setObjectName(QStringLiteral("M") + name);
            entry->setFocusPolicy(Qt::TabFocus);
            entry->installEventFilter(this);
            entries->addWidget(entry);
            connect(entry, &QAbstractButton::clicked, this, [this, a = def.Action] {
                // Every choice in the drop-down closes it first.
                CloseMenu();
                Run(a);
            });
            c.Entry = entry;
        }
        FControls.push_back(c);
    }
    row->addStretch(1);

    FMenuBtn->setFocusPolicy(Qt::TabFocus);
    FMenuBtn->installEventFilter(this);
    // One button opens or closes the drop-down depending on whether it is open.
    connect(FMenuBtn, &QAbstractButton::clicked, this, [this] { MenuOpen() ? CloseMenu() : OpenMenu(); });
    connect(FMenu, &TSlideOverlay::OutsideClicked, this, &TMediaToolbar::CloseMenu);
    // Escape from an entry comes up through the drop-down.
    FMenu->installEventFilter(this);
    // The page is watched for resizes, so an open drop-down keeps covering it.
    page->installEventFilter(this);

    // Selection mode starts off, so Save to, Share and Delete start disabled.
    SetSelectionActions(false);
    SetLanguage();
}

// Linear search that returns the first record with that action, or null when there is none; every
// caller checks for null.
const TMediaToolbar::TControls* TMediaToolbar::Find(TMediaAction action) const
{
    for (const TControls& c : FControls)
        if (c.Def.Action == action)
            return &c;
    return nullptr;
}

QAbstractButton* TMediaToolbar::Button(TMediaAction action) const
{
    const TControls* c = Find(action);
    return c ? c->Button : nullptr;
}

QAbstractButton* TMediaToolbar::MenuEntry(TMediaAction action) const
{
    const TControls* c = Find(action);
    return c ? c->Entry : nullptr;
}

void TMediaToolbar::SetActionEnabled(TMediaAction action, bool enabled)
{
    // Button is set in every record; Entry is set only when the action is in the menu.
    if (const TControls* c = Find(action)) {
        c->Button->setEnabled(enabled);
        if (c->Entry)
            c->Entry->setEnabled(enabled);
    }
}

bool TMediaToolbar::ActionEnabled(TMediaAction action) const
{
    const TControls* c = Find(action);
    // An action the toolbar lacks counts as disabled, so Run ignores it.
    return c && c->Button->isEnabled();
}

void TMediaToolbar::SetSelectionActions(bool enabled)
{
    // Actions this toolbar does not have are skipped by SetActionEnabled.
    for (TMediaAction a : {TMediaAction::SaveTo, TMediaAction::Share, TMediaAction::Delete})
        SetActionEnabled(a, enabled);
}

void TMediaToolbar::SetSelectMode(bool on)
{
    FSelectMode = on;
    // Either direction clears select-all, and the three actions follow the new mode.
    FSelectAll = false;
    SetSelectionActions(on);
    emit SelectModeChanged(on);
}

void TMediaToolbar::ToggleSelectAll()
{
    // Only SelectAllChanged is emitted, even when this turns selection mode on.
    FSelectMode = true;
    FSelectAll = !FSelectAll;
    SetSelectionActions(true);
    emit SelectAllChanged(FSelectAll);
}

void TMediaToolbar::ApplySelectionRule()
{
    SetSelectionActions(FSelectMode);
}

void TMediaToolbar::Reset()
{
    FSelectMode = false;
    FSelectAll = false;
    SetSelectionActions(false);
    FMenu->HideNow();
}

void TMediaToolbar::Run(TMediaAction action)
{
    // A disabled entry cannot be clicked, but a key or a stale click may
    // still arrive here; the rule is the button's state.
    if (!ActionEnabled(action))
        return;
    // The enabled check above covers SelectMode and SelectAll too, so disabling their buttons
    // blocks them.
    switch (action) {
    case TMediaAction::SelectMode:
        SetSelectMode(!FSelectMode);
        return;
    case TMediaAction::SelectAll:
        ToggleSelectAll();
        return;
    case TMediaAction::Delete:
        if (ConfirmDialog(Lang(TxtConfirmDeleteFiles), window(), QStringLiteral("ConfirmDeleteFiles")))
            emit DeleteConfirmed();
        return;
    default:
        emit Triggered(action);
        return;
    }
}

void TMediaToolbar::OpenMenu()
{
    // The drop-down's top is the toolbar's bottom edge in page coordinates; a toolbar at y 0 of
    // the page with height 40 gives 40.
    FMenu->SetMenuTop(mapTo(FPage, QPoint(0, height())).y());
    FMenu->Open();
    // The keyboard lands on the first entry it can use.
    for (const TControls& c : FControls)
        if (c.Entry && c.Entry->isEnabled()) {
            c.Entry->setFocus(Qt::PopupFocusReason);
            break;
        }
}

void TMediaToolbar::CloseMenu()
{
    // Skipped when the overlay is already hidden, so a second close request does nothing.
    if (FMenu->isVisible())
        FMenu->Close();
}

bool TMediaToolbar::MenuOpen() const
{
    return FMenu->IsOpen();
}

void TMediaToolbar::SetMenuAnimationMs(int ms)
{
    FMenu->AnimationMs = ms;
}

void TMediaToolbar::SetLanguage()
{
    FMenuBtn->setToolTip(Lang(TxtMenu));
    for (const TControls& c : FControls) {
        const QString text = Lang(c.Def.Hint);
        c.Button->setToolTip(text);
        if (c.Entry) {
            // The hint text is also the entry's label and its accessible name.
            c.Entry->setText(text);
            c.Entry->setAccessibleName(text);
        }
    }
}

void TMediaToolbar::ArrangeButtons()
{
    for (const TControls& c : FControls)
        c.Button->setVisible(MediaButtonShown(c.Def.HideBelow, width()));
}

void TMediaToolbar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), QColor::fromRgba(FrameColors::ToolbarFill));
}

void TMediaToolbar::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // Rearranged on every resize, so that hiding follows the current width.
    ArrangeButtons();
}

bool TMediaToolbar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == FPage) {
        if (event->type() == QEvent::Resize && FMenu->isVisible()) {
            // Only while visible: the overlay is refit to the whole page and laid out again.
            FMenu->setGeometry(FPage->rect());
            FMenu->Relayout();
        }
        // Page events are never consumed.
        return QWidget::eventFilter(watched, event);
    }
    if (watched == FMenu) {
        // Escape is consumed only while IsOpen is true; otherwise it passes on.
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape
            && FMenu->IsOpen()) {
            CloseMenu();
            return true;
        }
        return QWidget::eventFilter(watched, event);
    }
    // Enter runs a focused button as Space does.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        auto* button = qobject_cast<QAbstractButton*>(watched);
        // The key is consumed even on a disabled button, so Enter goes no further.
        if (button && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            if (button->isEnabled())
                button->click();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
