/*
 * Lays out a style window's scrolling content and builds its common parts. TStylePanes is a scroll
 * area whose content widget holds a settings pane and a preview pane. On each viewport resize it
 * asks ArrangePanes for the content size and both panes' rectangles, applies them and emits
 * Arranged(). Two free functions build a page that scrolls on its own and the bottom bar of
 * buttons.
 */
#include "widgets/StylePanes.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>

TStylePanes::TStylePanes(const TPaneRule& rule, QWidget* parent)
    : QScrollArea(parent)
    , FRule(rule)
{
    setObjectName(QStringLiteral("ContentScroll"));
    setFrameShape(QFrame::NoFrame);
    // Not resizable: Arrange() gives the content its size, which may be taller than the viewport
    // and then scrolls.
    setWidgetResizable(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget;
    setWidget(content);
    FPages = new QWidget(content);
    FPages->setObjectName(QStringLiteral("SettingsPane"));
    FPreview = new QWidget(content);
    FPreview->setObjectName(QStringLiteral("PreviewPane"));
    // Resizes of the viewport, not of the area, trigger Arrange(), because scroll bars change the
    // viewport alone.
    viewport()->installEventFilter(this);
}

void TStylePanes::Arrange()
{
    // Both the area's full width and the viewport size go to the rule, which can take account of
    // room lost to a scroll bar.
    const TPaneArrangement a = ArrangePanes(FRule, width(), viewport()->size());
    widget()->resize(a.Content);
    FPages->setGeometry(a.Pages);
    FPreview->setGeometry(a.Preview);
    // Emitted after all geometry is set, so listeners see the new pane rectangles.
    emit Arranged();
}

bool TStylePanes::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == viewport() && event->type() == QEvent::Resize)
        Arrange();
    return QScrollArea::eventFilter(watched, event);
}

QWidget* ScrollingPage(QWidget* page)
{
    // Created without a parent; the caller places it.
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    // Resizable, so the page follows the area's width and only scrolls vertically.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(page);
    return scroll;
}

QWidget* NewStyleButtonBar(QWidget* parent, QPushButton*& reset, QPushButton*& cancel, QPushButton*& apply)
{
    auto* bar = new QWidget(parent);
    bar->setObjectName(QStringLiteral("ButtonBar"));
    auto* h = new QHBoxLayout(bar);
    h->setContentsMargins(10, 8, 10, 8);
    h->setSpacing(8);
    reset = new QPushButton(bar);
    reset->setObjectName(QStringLiteral("ResetBtn"));
    cancel = new QPushButton(bar);
    cancel->setObjectName(QStringLiteral("CancelBtn"));
    apply = new QPushButton(bar);
    apply->setObjectName(QStringLiteral("ApplyBtn"));
    apply->setDefault(true);
    h->addWidget(reset);
    // The stretch pushes "Cancel" and "Apply" to the right edge and leaves "Reset" on the left.
    h->addStretch(1);
    h->addWidget(cancel);
    h->addWidget(apply);
    for (QPushButton* b : {reset, cancel, apply})
        b->setMinimumWidth(96);
    return bar;
}
