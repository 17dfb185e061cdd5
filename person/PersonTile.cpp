/*
 * Builds the person tile and reads what it shows. ReadPersonTileContent gathers a person's display
 * name, life dates and picture from the store. The tile lays these out as a fixed-height row: a
 * picture box, a bold name over the dates, and a column of icon buttons on the right. SetContent
 * pushes a content value into the labels and the private picture box. LoadContent reads and shows
 * in one step, decoding the photo at PictureSize, which follows from the height and picture width
 * given to the constructor.
 */
#include "person/PersonTile.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "gedcom/GedComUtils.h"
#include "store/TreeColumns.h"
#include "store/TreeDataBase.h"
#include "treeview/TreeControl.h"
#include "treeview/TreeStyle.h"

namespace {

/// Paints a picture fitted into its box, centred, aspect kept.
class TPictureBox : public QWidget
{
public:
    explicit TPictureBox(QWidget* parent)
        : QWidget(parent)
    {
        // The box ignores the mouse, so clicks on the picture reach the tile beneath it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    void SetPicture(const QImage& picture)
    {
        FPicture = picture;
        update();
    }
    const QImage& Picture() const { return FPicture; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // A null picture draws nothing at all.
        if (FPicture.isNull())
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // Scales the picture to the largest size that fits while keeping its aspect. For example,
        // a 200×100 image in an 80×80 box becomes 80×40, drawn at y = (80 − 40) / 2 = 20.
        const QSizeF fitted = QSizeF(FPicture.size()).scaled(QSizeF(size()), Qt::KeepAspectRatio);
        const QRectF target(QPointF((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
        p.drawImage(target, FPicture);
    }

private:
    QImage FPicture;
};

} // namespace

TPersonTileContent ReadPersonTileContent(TTreeDataBase& db, int ID, QSize pictureSize)
{
    const QString empty;
    TPersonTileContent c;
    c.Name = PersonDisplayName(db.GetPersonString(ID, TreeColumns::FirstName, empty),
                               db.GetPersonString(ID, TreeColumns::MiddleName, empty),
                               db.GetPersonString(ID, TreeColumns::Surname, empty),
                               db.GetPersonString(ID, TreeColumns::MarryName, empty));
    c.Dates = LifeDatesText(db.GetPersonString(ID, TreeColumns::BirthDate, empty),
                            db.GetPersonString(ID, TreeColumns::DeathDate, empty), BirthPrefix(), DeathPrefix());
    c.Picture = DecodePortrait(db.GetPersonPhotoBytes(ID), pictureSize);
    // When decoding leaves a null image (no photo stored, or none readable), the default picture
    // for the stored gender is used, with 0 passed as the gender's default.
    if (c.Picture.isNull())
        c.Picture = DefaultPicture(db.GetPersonInteger(ID, TreeColumns::Gender, 0));
    return c;
}

TPersonTile::TPersonTile(int personID, int height, int pictureWidth, QWidget* parent)
    : TRoundTile(parent)
    , FPersonID(personID)
{
    setFixedHeight(height);
    auto* row = new QHBoxLayout(this);
    // The same Padding surrounds the row and separates its items; PictureSize subtracts it twice
    // from the height.
    row->setContentsMargins(Padding, Padding, Padding, Padding);
    row->setSpacing(Padding);

    auto* picture = new TPictureBox(this);
    picture->setFixedWidth(pictureWidth);
    FPictureBox = picture;
    row->addWidget(picture);

    auto* text = new QVBoxLayout;
    text->setSpacing(2);
    FName = new QLabel(this);
    FName->setObjectName(QStringLiteral("NameLabel"));
    FName->setWordWrap(true);
    QFont bold = FName->font();
    bold.setBold(true);
    FName->setFont(bold);
    FDates = new QLabel(this);
    FDates->setObjectName(QStringLiteral("DateLabel"));
    // Both labels let clicks through to the tile and show their text literally, so markup
    // characters in a name are not interpreted.
    for (QLabel* label : {FName, FDates}) {
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        label->setTextFormat(Qt::PlainText);
    }
    text->addWidget(FName);
    text->addWidget(FDates);
    text->addStretch(1);
    row->addLayout(text, 1);

    // The column starts with only a stretch, which AddButton keeps as the last item.
    FButtons = new QVBoxLayout;
    FButtons->setContentsMargins(0, 0, 0, 0);
    FButtons->setSpacing(0);
    FButtons->addStretch(1);
    row->addLayout(FButtons);
}

void TPersonTile::SetContent(const TPersonTileContent& content)
{
    FName->setText(content.Name);
    // The stored text separates the two lines with CR LF.
    QString dates = content.Dates;
    dates.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    FDates->setText(dates);
    // The cast holds because the constructor always stores a TPictureBox in FPictureBox.
    static_cast<TPictureBox*>(FPictureBox)->SetPicture(content.Picture);
    setAccessibleName(content.Name);
    // The description gets the dates with LF line breaks, as shown on screen.
    setAccessibleDescription(dates);
}

void TPersonTile::LoadContent(TTreeDataBase& db)
{
    SetContent(ReadPersonTileContent(db, FPersonID, PictureSize()));
}

TRoundIconButton* TPersonTile::AddButton(const QString& iconName)
{
    auto* button = new TRoundIconButton(iconName, this);
    // Buttons stack from the top; the stretch stays last.
    FButtons->insertWidget(FButtons->count() - 1, button);
    return button;
}

QString TPersonTile::Name() const { return FName->text(); }
QString TPersonTile::Dates() const { return FDates->text(); }
QImage TPersonTile::Picture() const { return static_cast<TPictureBox*>(FPictureBox)->Picture(); }

QSize TPersonTile::PictureSize() const
{
    // The width is the box's fixed width (setFixedWidth also sets the maximum). The height is the
    // tile height less top and bottom padding: were Padding 4, a tile 80 high would give 72.
    return {FPictureBox->maximumWidth(), height() - 2 * Padding};
}
