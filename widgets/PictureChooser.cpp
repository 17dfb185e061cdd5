/*
 * Shows built-in pictures as checkable entries in a sliding overlay and hands the ticked one to a
 * caller's function on "Apply". Open() replaces the entries, clears the tick and disables "Apply".
 * Tick() keeps a single entry checked and enables "Apply". ApplyClick() hands the picture on and
 * closes. ChooseCustomPicture asks for a file through a replaceable dialog function, checks that
 * the file begins with the PNG signature and decodes it.
 */
#include "widgets/PictureChooser.h"

#include <QAbstractButton>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStandardPaths>
#include <QVBoxLayout>

#include "imaging/PictureOps.h"
#include "settings/LangUtils.h"
#include "settings/Settings.h"
#include "widgets/AppIcon.h"
#include "widgets/MessageDialog.h"
#include "widgets/PanelEntry.h"

namespace {

/// One built-in picture in the list: the picture and a check mark.
class TSampleItem : public QAbstractButton
{
public:
    TSampleItem(const QImage& picture, QWidget* parent)
        : QAbstractButton(parent)
        , FPicture(picture)
    {
        setCheckable(true);
        setCursor(Qt::PointingHandCursor);
        // Every entry has the same height, whatever the picture's proportions.
        setFixedHeight(76);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        QPainterPath path;
        path.addRoundedRect(r, 6, 6);
        p.fillPath(path, FHover ? QColor(0x3C, 0x40, 0x43) : QColor(0x2A, 0x2C, 0x30));
        const bool focus = hasFocus();
        // Checked gives a 2-pixel solid accent outline, focused but unchecked a 1-pixel dashed
        // one, and otherwise a 1-pixel grey one.
        p.setPen(QPen(isChecked() || focus ? QColor(0x8A, 0xB4, 0xF8) : QColor(0x3C, 0x40, 0x43),
                      isChecked() ? 2 : 1, focus && !isChecked() ? Qt::DashLine : Qt::SolidLine));
        p.drawPath(path);
        // The picture, fitted into its slot with its proportions.
        const QRectF slot(10, 8, r.width() - 60, r.height() - 16);
        // Example: a 200×100 picture in a 240×60 slot scales to 120×60 and is moved 60 pixels
        // right to centre it.
        const QSizeF s = QSizeF(FPicture.size()).scaled(slot.size(), Qt::KeepAspectRatio);
        const QRectF pic(slot.left() + (slot.width() - s.width()) / 2, slot.top() + (slot.height() - s.height()) / 2,
                         s.width(), s.height());
        // A null picture leaves its slot empty.
        if (!FPicture.isNull())
            p.drawImage(pic, FPicture);
        // A 24-pixel square 38 pixels in from the right edge and centred vertically. When
        // unchecked, an empty circle inset by 3 is drawn there.
        const QRectF check(r.right() - 38, r.center().y() - 12, 24, 24);
        if (isChecked()) {
            AppIcon(QStringLiteral("check"), QColor(0x8A, 0xB4, 0xF8)).paint(&p, check.toAlignedRect());
        } else {
            p.setPen(QPen(QColor(0x9A, 0xA0, 0xA6), 1.5));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(check.adjusted(3, 3, -3, -3));
        }
    }
    void enterEvent(QEnterEvent*) override
    {
        FHover = true;
        update();
    }
    void leaveEvent(QEvent*) override
    {
        FHover = false;
        update();
    }

private:
    QImage FPicture;
    bool FHover = false;
};

bool IsPng(const QByteArray& bytes)
{
    // Any input shorter than the eight signature bytes fails.
    static const QByteArray signature("\x89PNG\r\n\x1a\n", 8);
    return bytes.startsWith(signature);
}

} // namespace

TPictureChooser::TPictureChooser(QWidget* window)
    : TSlideOverlay(TSlideOverlay::TKind::List, window)
{
    setObjectName(QStringLiteral("SampleLayout"));
    setFocusPolicy(Qt::StrongFocus);
    auto* v = new QVBoxLayout(Content());
    v->setContentsMargins(10, 10, 10, 10);
    v->setSpacing(6);
    auto* buttons = new QWidget(Content());
    auto* h = new QHBoxLayout(buttons);
    h->setContentsMargins(0, 4, 0, 0);
    h->setSpacing(6);
    FApply = new TPanelEntry(QStringLiteral("check"), buttons);
    FApply->setObjectName(QStringLiteral("SampleApplyBtn"));
    FCancel = new TPanelEntry(QStringLiteral("cancel"), buttons);
    FCancel->setObjectName(QStringLiteral("SampleCancelBtn"));
    h->addWidget(FApply);
    h->addWidget(FCancel);
    v->addWidget(buttons);
    connect(FApply, &QAbstractButton::clicked, this, &TPictureChooser::ApplyClick);
    connect(FCancel, &QAbstractButton::clicked, this, &TSlideOverlay::Close);
    // A click outside the panel closes it, as "Cancel" does.
    connect(this, &TSlideOverlay::OutsideClicked, this, &TSlideOverlay::Close);
    // The window's resizes reach eventFilter, which keeps the overlay covering it.
    window->installEventFilter(this);
    SetLanguage();
    hide();
}

bool TPictureChooser::eventFilter(QObject* watched, QEvent* event)
{
    // Only while the overlay is visible; a hidden overlay keeps its geometry.
    if (watched == parentWidget() && event->type() == QEvent::Resize && isVisible())
        setGeometry(parentWidget()->rect());
    return TSlideOverlay::eventFilter(watched, event);
}

void TPictureChooser::SetLanguage()
{
    FApply->setText(Lang(TxtApply));
    FCancel->setText(Lang(TxtCancel));
    FApply->setAccessibleName(Lang(TxtApply));
    FCancel->setAccessibleName(Lang(TxtCancel));
    for (int i = 0; i < FItems.size(); ++i)
        FItems.at(i)->setAccessibleName(Lang(TxtSamplePicture) + QLatin1Char(' ') + QString::number(i + 1));
}

void TPictureChooser::Open(const QList<QImage>& pictures, std::function<void(const QImage&)> take)
{
    FPictures = pictures;
    FTake = std::move(take);
    for (QAbstractButton* item : std::as_const(FItems)) {
        // Nameless until it is gone, so that only the new list answers to the names.
        item->setObjectName(QString());
        item->hide();
        // deleteLater defers destruction to the event loop, and hide takes the entry off the
        // screen at once.
        item->deleteLater();
    }
    FItems.clear();
    FTicked = -1;
    auto* v = static_cast<QVBoxLayout*>(Content()->layout());
    for (int i = 0; i < FPictures.size(); ++i) {
        auto* item = new TSampleItem(FPictures.at(i), Content());
        item->setObjectName(QStringLiteral("SampleItem%1").arg(i));
        // Each slot captures its own index.
        connect(item, &QAbstractButton::clicked, this, [this, i] { Tick(i); });
        // The button row was added first, so inserting at index i keeps the entries in order above
        // it.
        v->insertWidget(i, item);
        FItems << item;
    }
    SetLanguage();
    FApply->setEnabled(false);
    TSlideOverlay::Open();
    // Keys go to the list, not to the control under it.
    if (!FItems.isEmpty())
        FItems.first()->setFocus(Qt::PopupFocusReason);
    else
        setFocus(Qt::PopupFocusReason);
}

void TPictureChooser::Tick(int index)
{
    // A click toggles a checkable entry, so clicking the ticked one unchecks it; the loop checks
    // it again, so one entry stays ticked.
    FTicked = index;
    for (int k = 0; k < FItems.size(); ++k)
        FItems.at(k)->setChecked(k == index);
    FApply->setEnabled(true);
}

void TPictureChooser::ApplyClick()
{
    // The bounds are checked before indexing FPictures.
    if (FTicked >= 0 && FTicked < FPictures.size()) {
        const QImage& picture = FPictures.at(FTicked);
        // An empty entry changes nothing.
        if (picture.width() > 0 && picture.height() > 0 && FTake)
            FTake(picture);
    }
    // The list closes whether or not a picture was handed on.
    Close();
}

void TPictureChooser::keyPressEvent(QKeyEvent* event)
{
    // Escape closes only an open list; otherwise the key goes to the base class.
    if (event->key() == Qt::Key_Escape && IsOpen()) {
        Close();
        event->accept();
        return;
    }
    TSlideOverlay::keyPressEvent(event);
}

QImage ChooseCustomPicture(TAppSettings& settings, QWidget* parent, const TOpenFileDialog& dialog)
{
    // Starts in the last folder used, or in the documents folder when none is stored.
    const QString initial = settings.GetString(QStringLiteral("InitialDir"),
                                               QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    const QString path = dialog(Lang(TxtCustomPicture), initial, QStringLiteral("PNG (*.png)"));
    if (path.isEmpty())
        return {};
    // The folder is stored before the file is read, so a refused file's folder is remembered too.
    settings.SetString(QStringLiteral("InitialDir"), QFileInfo(path).absolutePath());
    const QString failText = Lang(TxtFileNotSupported);
    // An open failure and a wrong signature throw the same error type as DecodePicture, so the
    // single handler below shows every refusal.
    try {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw PictureOps::EPictureError(failText.toStdString());
        // The dialog's filter is only a suggestion; the file must be a PNG.
        const QByteArray bytes = file.readAll();
        if (!IsPng(bytes))
            throw PictureOps::EPictureError(failText.toStdString());
        return PictureOps::DecodePicture(bytes, failText);
    } catch (const PictureOps::EPictureError& e) {
        // The message is shown over `parent`, and the null picture tells the caller to change
        // nothing.
        ShowErrorDialog(QString::fromUtf8(e.what()), parent);
        return {};
    }
}

TOpenFileDialog ToolkitOpenFileDialog(QWidget* parent)
{
    // Captures `parent` by pointer, so each call opens the dialog over that widget.
    return [parent](const QString& title, const QString& dir, const QString& filter) {
        return QFileDialog::getOpenFileName(parent, title, dir, filter);
    };
}
