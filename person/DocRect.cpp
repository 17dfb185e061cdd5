/*
 * Maps a document type to an icon name, computes the document grid's columns, cell width and
 * height, and builds the tile shown in each cell. A tile is laid out as an optional check box, an
 * icon glyph, an elided bold description over its size text, and an edit button. TRoundTile's
 * Clicked signal either toggles the check box, when it is shown, or emits ClickAction. SetContent
 * fills the labels, the icon and the accessible names together.
 */
#include "person/DocRect.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "widgets/AppIcon.h"
#include "widgets/ElidedLabel.h"

namespace {

/// Paints the type icon, centred in its column.
class TSymbolGlyph : public QWidget
{
public:
    explicit TSymbolGlyph(QWidget* parent)
        : QWidget(parent)
    {
        // Clicks pass through the glyph to the tile beneath it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    void SetIcon(const QIcon& icon)
    {
        FIcon = icon;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The icon is drawn in the largest centred square: in a 64 × 74 glyph the square is 64
        // wide with a top offset of 5.
        const int side = std::min(width(), height());
        PaintIcon(p, FIcon, QRectF((width() - side) / 2.0, (height() - side) / 2.0, side, side));
    }

private:
    QIcon FIcon;
};

} // namespace

QString DocTypeIconName(const QString& type)
{
    static const QStringList known = {QStringLiteral("zip"), QStringLiteral("jpg"),  QStringLiteral("html"),
                                      QStringLiteral("png"), QStringLiteral("txt"),  QStringLiteral("pdf"),
                                      QStringLiteral("xls"), QStringLiteral("doc"),  QStringLiteral("exe"),
                                      QStringLiteral("xml"), QStringLiteral("avi"),  QStringLiteral("mp4"),
                                      QStringLiteral("mp3"), QStringLiteral("jpeg")};
    // Types are lowered before the lookup, so "PDF" gives "doc_pdf", while "docx" is not in the
    // list and gives "doc_file".
    const QString t = type.toLower();
    return QStringLiteral("doc_") + (known.contains(t) ? t : QStringLiteral("file"));
}

TDocGridGeometry DocGridGeometry(int width, int tiles)
{
    TDocGridGeometry g;
    // Integer division by the minimum cell width: a width of 901 gives 900 / 300 = 3 columns of
    // 300, and a width of 900 gives 2 columns of 449.5.
    g.Columns = std::max(0, (width - 1) / TDocRect::CellMinWidth);
    if (g.Columns == 0) {
        g.Columns = 1;
        // When the page is too narrow for a full cell, there is one column as wide as the page,
        // and a negative width becomes 0.
        g.CellWidth = std::max(0, width);
    } else {
        g.CellWidth = static_cast<double>(width - 1) / g.Columns;
    }
    // Rounds the row count up: 7 tiles over 3 columns make 3 rows, so the height is 252. Zero
    // tiles give a height of 0.
    g.Height = TDocRect::CellHeight * ((std::max(0, tiles) + g.Columns - 1) / g.Columns);
    return g;
}

TDocRect::TDocRect(int docID, QWidget* parent)
    : TRoundTile(parent)
    , FDocID(docID)
{
    setObjectName(QStringLiteral("DocRect%1").arg(docID));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(Padding, Padding, Padding / 2, Padding);
    row->setSpacing(Padding);

    FCheckBox = new QCheckBox(this);
    FCheckBox->setObjectName(QStringLiteral("CheckBox"));
    // The check box never takes focus, so keyboard focus stays on the tile.
    FCheckBox->setFocusPolicy(Qt::NoFocus);
    // The check box starts hidden and is shown by SetCheckBoxVisible when selection mode begins.
    FCheckBox->hide();
    row->addWidget(FCheckBox);

    FSymbol = new TSymbolGlyph(this);
    FSymbol->setObjectName(QStringLiteral("SymbolGlyph"));
    FSymbol->setFixedWidth(IconWidth);
    row->addWidget(FSymbol);

    auto* text = new QVBoxLayout;
    text->setSpacing(2);
    FName = new TElidedLabel(this);
    FName->setObjectName(QStringLiteral("NameLabel"));
    FName->setWordWrap(true);
    QFont bold = FName->font();
    bold.setBold(true);
    FName->setFont(bold);
    FSize = new QLabel(this);
    FSize->setObjectName(QStringLiteral("SizeLabel"));
    FSize->setStyleSheet(QStringLiteral("color: #606060;"));
    for (QLabel* label : {FName, FSize}) {
        // Transparent labels let clicks on the text reach the tile's Clicked signal.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        label->setTextFormat(Qt::PlainText);
    }
    // A long description takes what the size line leaves and is cut there.
    FName->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    text->addWidget(FName, 1);
    text->addWidget(FSize);
    row->addLayout(text, 1);

    FEdit = new TRoundIconButton(QStringLiteral("edit"), this, ButtonWidth);
    FEdit->setObjectName(QStringLiteral("EditBtn"));
    row->addWidget(FEdit, 0, Qt::AlignTop);

    connect(FEdit, &TRoundIconButton::clicked, this, [this] { emit EditButtonClick(this, FDocID); });
    connect(this, &TRoundTile::Clicked, this, [this] {
        // isHidden checks the check box's own shown state, so the decision does not depend on
        // whether the tile itself is on screen.
        if (!FCheckBox->isHidden())
            FCheckBox->toggle();
        else
            emit ClickAction(this, FDocID);
    });
}

void TDocRect::SetContent(const QString& description, const QString& sizeText, const QString& type)
{
    // The cast relies on FName having been created as a TElidedLabel in the constructor. The same
    // holds for FSymbol below, created as a TSymbolGlyph.
    static_cast<TElidedLabel*>(FName)->SetFullText(description);
    FSize->setText(sizeText);
    FIconName = DocTypeIconName(type);
    static_cast<TSymbolGlyph*>(FSymbol)->SetIcon(ColourIcon(FIconName));
    setAccessibleName(description);
    setAccessibleDescription(sizeText);
    setToolTip(description);
    FCheckBox->setAccessibleName(description);
}

QString TDocRect::Description() const { return static_cast<TElidedLabel*>(FName)->FullText(); }
QString TDocRect::SizeText() const { return FSize->text(); }

void TDocRect::SetCheckBoxVisible(bool visible)
{
    // The box is unchecked before it is hidden, so a hidden box never counts as checked.
    if (!visible)
        FCheckBox->setChecked(false);
    FCheckBox->setVisible(visible);
}

// isHidden reflects what SetCheckBoxVisible set, even while the tile itself is not shown.
bool TDocRect::CheckBoxVisible() const { return !FCheckBox->isHidden(); }
bool TDocRect::Checked() const { return FCheckBox->isChecked(); }
void TDocRect::SetChecked(bool checked) { FCheckBox->setChecked(checked); }

void TDocRect::SetEditHint(const QString& hint)
{
    FEdit->SetHint(hint);
}
