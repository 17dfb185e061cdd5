#include "person/InlineField.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>

#include "widgets/AppIcon.h"

namespace {
/// The translucent grey of the underline in display state.
constexpr QRgb UnderlineColor = 0x6FA9A9A9;
constexpr QRgb GlyphColor = 0xFF37474F;

void PaintUnderline(QWidget& w, int buttonWidth)
{
    QPainter p(&w);
    p.setPen(QPen(QColor::fromRgba(UnderlineColor), 1));
    const int y = w.height() - 1;
    p.drawLine(0, y, w.width() - buttonWidth - 4, y);
}

QToolButton* MakeEditButton(QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QStringLiteral("Button"));
    b->setAutoRaise(true);
    b->setIconSize(QSize(18, 18));
    b->setFocusPolicy(Qt::StrongFocus);
    return b;
}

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
    setFocusProxy(FButton);
    connect(FButton, &QToolButton::clicked, this, &TInlineField::Toggle);
    connect(FEdit, &QLineEdit::returnPressed, this, &TInlineField::Toggle);
    ShowEditing(false);
}

QString TInlineField::Text() const
{
    return FLabel->text();
}

void TInlineField::SetText(const QString& text)
{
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
    FButton->setFocus(Qt::OtherFocusReason);
}

void TInlineField::Discard()
{
    ShowEditing(false);
}

void TInlineField::ShowEditing(bool editing)
{
    FEditing = editing;
    FEdit->setVisible(editing);
    FLabel->setVisible(!editing);
    FButton->setIcon(AppIcon(editing ? QStringLiteral("confirm") : QStringLiteral("edit"), QColor::fromRgba(GlyphColor)));
    update();
}

void TInlineField::paintEvent(QPaintEvent* e)
{
    QWidget::paintEvent(e);
    if (!FEditing)
        PaintUnderline(*this, FButton->width());
}

bool TInlineField::eventFilter(QObject* watched, QEvent* event)
{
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
    FButton->setIcon(AppIcon(QStringLiteral("edit"), QColor::fromRgba(GlyphColor)));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 0, 0, 2);
    row->setSpacing(4);
    row->addWidget(FLabel, 1);
    row->addWidget(FButton, 0);
    setFocusProxy(FButton);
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
    PaintUnderline(*this, FButton->width());
}

bool TDateField::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == FLabel && IsLeftRelease(event)) {
        emit Clicked();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
