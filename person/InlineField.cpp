/*
 * Three inline row widgets share one pattern: a label in display state with an underline painted
 * under it, and a tool button at the right that is the widget's focus proxy. TInlineField swaps
 * the label for a line edit and reports typed text through Confirmed. TRelationshipField swaps it
 * for a four-entry combo box and reports the chosen index through Chosen. TDateField never edits
 * in place and only emits Clicked. Each widget filters its label's events, so a left-button
 * release on the text acts like a press of the button.
 */
#include "person/InlineField.h"

#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>

#include "settings/LangUtils.h"
#include "widgets/AppIcon.h"

namespace {
/// The translucent grey of the underline in display state.
constexpr QRgb UnderlineColor = 0x6FA9A9A9;
constexpr QRgb GlyphColor = 0xFF37474F;

// Draws a one-pixel line on the widget's bottom pixel row, from the left edge to 4 pixels short of
// the button's width; a widget 300 wide with a 30-wide button gets a line ending at x = 266.
void PaintUnderline(QWidget& w, int buttonWidth)
{
    QPainter p(&w);
    p.setPen(QPen(QColor::fromRgba(UnderlineColor), 1));
    const int y = w.height() - 1;
    p.drawLine(0, y, w.width() - buttonWidth - 4, y);
}

// Strong focus lets both tab and click focus the button, which each widget relies on by making the
// button its focus proxy; TRelationshipField later replaces the object name set here.
QToolButton* MakeEditButton(QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QStringLiteral("Button"));
    b->setAutoRaise(true);
    b->setIconSize(QSize(18, 18));
    b->setFocusPolicy(Qt::StrongFocus);
    return b;
}

/// The edit pen in display state, the tick while editing.
void SetEditIcon(QToolButton* button, bool editing)
{
    button->setIcon(AppIcon(editing ? QStringLiteral("confirm") : QStringLiteral("edit"), QColor::fromRgba(GlyphColor)));
}

// Index 0 has no name and gives an empty string, so relationship 0 shows an empty label and an
// empty first combo entry. The other names come from Lang, so they follow the current language.
QString RelationshipName(int value)
{
    switch (value) {
    case 1: return Lang(TxtEngaged);
    case 2: return Lang(TxtMarried);
    case 3: return Lang(TxtDivorced);
    default: return QString();
    }
}

// Anything outside 0 to 3 becomes 0; for example -1 and 7 both give 0, so a value passed through
// here is always a valid index into the four combo entries.
int ClampRelationship(int value)
{
    return value >= 0 && value <= 3 ? value : 0;
}

// The type is tested before the cast and && stops there, so the cast to QMouseEvent happens only
// for a real release event.
bool IsLeftRelease(QEvent* event)
{
    return event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
}
} // namespace

TInlineField::TInlineField(QWidget* parent)
    : QWidget(parent)
    , FLabel(new QLabel(this))
    , FEdit(new QLineEdit(this))
    , FButton(MakeEditButton(this))
{
    FLabel->setObjectName(QStringLiteral("Label"));
    FEdit->setObjectName(QStringLiteral("Edit"));
    // The label takes no selection or link interaction; a click on it serves only to start editing
    // through the filter installed next.
    FLabel->setTextInteractionFlags(Qt::NoTextInteraction);
    FLabel->setCursor(Qt::PointingHandCursor);
    FLabel->installEventFilter(this);
    FEdit->setMaxLength(MaxLength);
    FEdit->hide();
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 0, 0, 2);
    row->setSpacing(4);
    row->addWidget(FLabel, 1);
    row->addWidget(FEdit, 1);
    row->addWidget(FButton, 0);
    // Focus given to the field goes to the button, the only child visible in both states.
    setFocusProxy(FButton);
    connect(FButton, &QToolButton::clicked, this, &TInlineField::Toggle);
    // returnPressed can only come while the edit is shown, so here Toggle always confirms.
    connect(FEdit, &QLineEdit::returnPressed, this, &TInlineField::Toggle);
    // Sets the pen icon and hides the edit, so the widget starts in display state.
    ShowEditing(false);
}

QString TInlineField::Text() const
{
    return FLabel->text();
}

void TInlineField::SetText(const QString& text)
{
    // Text past MaxLength is dropped, so 300 characters keep the first 255. An edit in progress is
    // abandoned, and its typed text is overwritten from the label on the next Toggle.
    FLabel->setText(text.left(MaxLength));
    ShowEditing(false);
}

void TInlineField::SetCaption(const QString& caption)
{
    FButton->setAccessibleName(caption);
    FButton->setToolTip(caption);
    FEdit->setAccessibleName(caption);
    FLabel->setAccessibleName(caption);
}

void TInlineField::Toggle()
{
    if (!FEditing) {
        // The edit starts from the shown text, takes focus and has everything selected, so typing
        // replaces the old text.
        FEdit->setText(FLabel->text());
        ShowEditing(true);
        FEdit->setFocus(Qt::OtherFocusReason);
        FEdit->selectAll();
        return;
    }
    // A pasted text longer than the limit is cut by the edit field already;
    // the cut here covers text set programmatically.
    const QString text = FEdit->text().left(MaxLength);
    // Written first: when the write fails the field stays in editing state
    // with the typed text, and the label never shows what was not stored.
    emit Confirmed(text);
    FLabel->setText(text);
    ShowEditing(false);
    // Focus returns to the button because ShowEditing has just hidden the edit that held it.
    FButton->setFocus(Qt::OtherFocusReason);
}

// The typed text stays in the hidden edit but is never read; the next Toggle overwrites it with
// the label's text.
void TInlineField::Discard()
{
    ShowEditing(false);
}

void TInlineField::ShowEditing(bool editing)
{
    // FEditing changes only here. The edit and label are always shown opposite each other, and
    // update() repaints so that paintEvent can add or drop the underline.
    FEditing = editing;
    FEdit->setVisible(editing);
    FLabel->setVisible(!editing);
    SetEditIcon(FButton, editing);
    update();
}

void TInlineField::paintEvent(QPaintEvent* e)
{
    QWidget::paintEvent(e);
    // The underline belongs to display state only.
    if (!FEditing)
        PaintUnderline(*this, FButton->width());
}

bool TInlineField::eventFilter(QObject* watched, QEvent* event)
{
    // Only the label is watched, and it is hidden while editing, so a release on it can start
    // editing but never confirm. Returning true consumes the release.
    if (watched == FLabel && IsLeftRelease(event)) {
        Toggle();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------

TDateField::TDateField(QWidget* parent)
    : QWidget(parent)
    , FLabel(new QLabel(this))
    , FButton(MakeEditButton(this))
{
    FLabel->setObjectName(QStringLiteral("Label"));
    FLabel->setCursor(Qt::PointingHandCursor);
    FLabel->installEventFilter(this);
    // Set once: the field has no editing state, so the icon never changes to the tick.
    FButton->setIcon(AppIcon(QStringLiteral("edit"), QColor::fromRgba(GlyphColor)));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 0, 0, 2);
    row->setSpacing(4);
    row->addWidget(FLabel, 1);
    row->addWidget(FButton, 0);
    setFocusProxy(FButton);
    // The button's click is forwarded as it is; whatever a click does is left to the owner.
    connect(FButton, &QToolButton::clicked, this, &TDateField::Clicked);
}

QString TDateField::Text() const
{
    return FLabel->text();
}

void TDateField::SetText(const QString& text)
{
    FLabel->setText(text);
}

void TDateField::SetCaption(const QString& caption)
{
    FButton->setAccessibleName(caption);
    FButton->setToolTip(caption);
    FLabel->setAccessibleName(caption);
}

void TDateField::paintEvent(QPaintEvent* e)
{
    QWidget::paintEvent(e);
    // Always underlined, because this field is always in display state.
    PaintUnderline(*this, FButton->width());
}

bool TDateField::eventFilter(QObject* watched, QEvent* event)
{
    // A left release on the text emits the same Clicked as the button and is consumed.
    if (watched == FLabel && IsLeftRelease(event)) {
        emit Clicked();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------

TRelationshipField::TRelationshipField(QWidget* parent)
    : QWidget(parent)
    , FLabel(new QLabel(this))
    , FCombo(new QComboBox(this))
    , FButton(MakeEditButton(this))
{
    FLabel->setObjectName(QStringLiteral("RelationshipLabel2"));
    FCombo->setObjectName(QStringLiteral("RelationshipComboBox"));
    FButton->setObjectName(QStringLiteral("RelationshipSpeedButton"));
    QFont bold = FLabel->font();
    bold.setBold(true);
    FLabel->setFont(bold);
    FLabel->setCursor(Qt::PointingHandCursor);
    FLabel->installEventFilter(this);
    // The combo is watched for Escape and Enter while its drop-down is closed.
    FCombo->installEventFilter(this);
    // Four placeholder entries, so that SetLanguage can fill indexes 0 to 3 with setItemText,
    // which only renames items that already exist.
    FCombo->addItems({QString(), QString(), QString(), QString()});
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 0, 0, 2);
    row->setSpacing(4);
    row->addWidget(FLabel, 1);
    row->addWidget(FCombo, 1);
    row->addWidget(FButton, 0);
    setFocusProxy(FButton);
    connect(FButton, &QToolButton::clicked, this, &TRelationshipField::Toggle);
    // Picking an entry in the open drop-down is the confirmation.
    connect(FCombo, &QComboBox::activated, this, [this] {
        // The FEditing check keeps an activation outside editing from starting editing instead of
        // confirming.
        if (FEditing)
            Toggle();
    });
    // Runs after the items exist; it also gives the label its first text, which is empty for the
    // initial FValue of 0.
    SetLanguage();
    ShowEditing(false);
}

void TRelationshipField::SetValue(int value)
{
    // Both the combo position and the label follow the clamped FValue, so SetValue(5) shows and
    // stores 0.
    FValue = ClampRelationship(value);
    FCombo->setCurrentIndex(FValue);
    FLabel->setText(RelationshipName(FValue));
    ShowEditing(false);
}

void TRelationshipField::Toggle()
{
    if (!FEditing) {
        // The list opens on the stored value, so an earlier pick that was never confirmed is
        // forgotten.
        FCombo->setCurrentIndex(FValue);
        ShowEditing(true);
        FCombo->setFocus(Qt::OtherFocusReason);
        FCombo->showPopup();
        return;
    }
    // currentIndex is -1 when the combo has no current item; max turns that into 0.
    const int value = std::max(0, FCombo->currentIndex());
    FValue = value;
    FLabel->setText(RelationshipName(value));
    ShowEditing(false);
    FButton->setFocus(Qt::OtherFocusReason);
    // Chosen is emitted after the label and state are updated, so a receiver sees display state
    // with the new value.
    emit Chosen(value);
}

void TRelationshipField::Discard()
{
    // Nothing to do in display state; otherwise the drop-down is closed before the combo is
    // hidden.
    if (!FEditing)
        return;
    FCombo->hidePopup();
    ShowEditing(false);
}

void TRelationshipField::SetLanguage()
{
    // Indexes 0 to 3 match the four items added in the constructor and the range that
    // ClampRelationship allows.
    for (int i = 0; i < 4; ++i)
        FCombo->setItemText(i, RelationshipName(i));
    FLabel->setText(RelationshipName(FValue));
    const QString caption = Lang(TxtRelationship);
    FButton->setToolTip(caption);
    FButton->setAccessibleName(caption);
    FCombo->setAccessibleName(caption);
    FLabel->setAccessibleName(caption);
}

void TRelationshipField::ShowEditing(bool editing)
{
    FEditing = editing;
    FCombo->setVisible(editing);
    FLabel->setVisible(!editing);
    SetEditIcon(FButton, editing);
    update();
}

void TRelationshipField::paintEvent(QPaintEvent* e)
{
    QWidget::paintEvent(e);
    if (!FEditing)
        PaintUnderline(*this, FButton->width());
}

bool TRelationshipField::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == FLabel && IsLeftRelease(event)) {
        Toggle();
        return true;
    }
    if (watched == FCombo && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // With the drop-down closed: Escape leaves the list, Enter confirms.
        if (key == Qt::Key_Escape) {
            Discard();
            // Discard hides the combo that held focus, so focus is moved to the button explicitly.
            FButton->setFocus(Qt::OtherFocusReason);
            return true;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Toggle();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
