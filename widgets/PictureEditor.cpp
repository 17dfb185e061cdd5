/*
 * Shows a picture chosen for a style, with two buttons that ask the owner for a sample or a custom
 * picture and, when the constructor asks for it, a combo box for tiled or stretched. Loading a
 * picture is left to the owner, which answers the buttons' signals by calling SetPicture(). Every
 * call of ShowPicture() fits the stored image into the view label again, and each resize of the
 * label repaints it through the event filter. FShowing is set around programmatic changes of the
 * combo box, so that only the user's choices emit WrapModeChanged().
 */
#include "widgets/PictureEditor.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "settings/LangUtils.h"

TPictureEditor::TPictureEditor(bool withWrapMode, QWidget* parent)
    : QWidget(parent)
{
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(10, 12, 10, 12);
    v->setSpacing(8);
    FSample = new QPushButton(this);
    FSample->setObjectName(QStringLiteral("SampleBtn"));
    FCustom = new QPushButton(this);
    FCustom->setObjectName(QStringLiteral("CustomBtn"));
    v->addWidget(FSample);
    v->addWidget(FCustom);
    if (withWrapMode) {
        FWrap = new QComboBox(this);
        FWrap->setObjectName(QStringLiteral("Wrap"));
        // Two empty items whose captions SetLanguage() fills: index 0 is tiled, index 1 stretched.
        FWrap->addItems({QString(), QString()});
        v->addWidget(FWrap);
        connect(FWrap, &QComboBox::currentIndexChanged, this, [this](int i) {
            // SetWrapMode() sets FShowing while it moves the index, so only a choice made by the
            // user reaches the owner.
            if (!FShowing)
                emit WrapModeChanged(i == 1 ? TWrapMode::Stretch : TWrapMode::Tile);
        });
    }
    FView = new QLabel(this);
    FView->setObjectName(QStringLiteral("PictureView"));
    FView->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    FView->setMinimumHeight(60);
    // The view takes what room there is; the picture is fitted into it.
    FView->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    // The filter re-fits the picture each time the label changes size.
    FView->installEventFilter(this);
    v->addWidget(FView, 1);
    connect(FSample, &QPushButton::clicked, this, &TPictureEditor::SamplePictureRequested);
    connect(FCustom, &QPushButton::clicked, this, &TPictureEditor::CustomPictureRequested);
    SetLanguage();
    ShowPicture();
}

void TPictureEditor::SetPicture(const QImage& picture)
{
    FPicture = picture;
    ShowPicture();
}

void TPictureEditor::SetWrapMode(TWrapMode mode)
{
    // Without the wrap combo box there is nothing to show, and FShowing stays untouched.
    if (!FWrap)
        return;
    FShowing = true;
    FWrap->setCurrentIndex(mode == TWrapMode::Stretch ? 1 : 0);
    FShowing = false;
}

void TPictureEditor::SetLanguage()
{
    // Runs once from the constructor and again whenever the language changes, so the captions
    // never stay stale.
    FSample->setText(Lang(TxtSamplePicture));
    FCustom->setText(Lang(TxtCustomPicture));
    if (FWrap) {
        FWrap->setItemText(0, Lang(TxtTilePicture));
        FWrap->setItemText(1, Lang(TxtStretchPicture));
        FWrap->setAccessibleName(Lang(TxtTilePicture) + QStringLiteral(" / ") + Lang(TxtStretchPicture));
    }
    FView->setAccessibleName(Lang(TxtPicture));
}

void TPictureEditor::ShowPicture()
{
    // With no picture, a dash stands in the empty view; setting the text also drops any earlier
    // pixmap.
    if (FPicture.isNull()) {
        FView->setPixmap(QPixmap());
        FView->setText(QStringLiteral("\u2014"));
        return;
    }
    const qreal dpr = FView->devicePixelRatioF();
    // Fitted into the view, but never blown up past a thumbnail's size: a
    // 30-pixel button picture is no clearer at 400.
    const QSize box = QSize(std::max(40, FView->width() - 8), std::max(40, FView->height() - 8)).boundedTo(QSize(240, 160));
    // Scaled in device pixels, so at a ratio of 2 the 240x160 box becomes 480x320 and the picture
    // stays sharp.
    QPixmap pm = QPixmap::fromImage(FPicture.scaled(box * dpr, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    // The ratio makes the label draw the pixmap at its logical size again, here 240x160.
    pm.setDevicePixelRatio(dpr);
    FView->setPixmap(pm);
}

bool TPictureEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == FView && event->type() == QEvent::Resize)
        ShowPicture();
    // The event is passed on; the filter never consumes it.
    return QWidget::eventFilter(watched, event);
}
