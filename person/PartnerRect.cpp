/*
 * Shows one partner of a couple as a rounded tile: a person tile with an unlink button on top, and
 * below it four caption-and-field rows. Which rows show, and how tall the tile is, come from
 * RelativeRules::PartnerRows for the current relationship. ArrangeRows places everything by hand
 * from those tops and the caption column width. LoadContent reads the couple's values from the
 * database. Edits are not stored here but reported through signals that carry the tile; a chosen
 * relationship is also applied to the tile at once. Dates are kept as stored strings and
 * reformatted whenever the language changes.
 */
#include "person/PartnerRect.h"

#include <QHBoxLayout>
#include <QLabel>

#include <algorithm>

#include "gedcom/GedComUtils.h"
#include "person/InlineField.h"
#include "person/PersonTile.h"
#include "person/RelativeRules.h"
#include "settings/LangUtils.h"
#include "store/TreeColumns.h"
#include "store/TreeDataBase.h"

namespace {
// Indexed like FRows and FCaptions: position i holds the caption key and object name of row i, in
// the order relationship, married date, married place, divorced date.
constexpr std::array<TLangKey, 4> RowCaptionKeys = {TxtRelationship, TxtMarriedDate, TxtMarriedPlace, TxtDivorceDate};
constexpr std::array<const char*, 4> RowNames = {"RelationshipRect", "MarriedDateRect", "MarriedPlaceRect",
                                                 "DivorcedDateRect"};

} // namespace

// ---------------------------------------------------------------------------

TPartnerRect::TPartnerRect(int coupleID, int partnerID, QWidget* parent)
    : TRoundTile(parent)
    , FCoupleID(coupleID)
    , FPartnerID(partnerID)
    , FData(new TPersonTile(partnerID, RelativeRules::PartnerGeometry::DataHeight, 51, this))
    , FRelationship(new TRelationshipField)
    , FMarriedDateField(new TDateField)
    , FMarriedPlace(new TInlineField)
    , FDivorcedDateField(new TDateField)
{
    setObjectName(QStringLiteral("PartnerRect"));
    // Only the partner's part on top is clickable; the frame just holds it.
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::ArrowCursor);
    SetColors(QColor::fromRgba(DefaultBorder), QColor::fromRgba(DefaultFill), QColor::fromRgba(DefaultFill));
    FData->setObjectName(QStringLiteral("DataRect"));
    FData->SetColors(Qt::transparent, Qt::transparent, QColor::fromRgba(DefaultHoverFill));
    TRoundIconButton* del = FData->AddButton(QStringLiteral("unlink"));
    del->setObjectName(QStringLiteral("DeleteButton"));
    // Both signals carry the tile itself, so the owner knows which partner acted.
    connect(del, &TRoundIconButton::clicked, this, [this] { emit OnDelete(this, FCoupleID, FPartnerID); });
    connect(FData, &TRoundTile::Clicked, this, [this] { emit OnPartnerClick(this, FPartnerID); });

    // Same order as RowNames; each field is created without a parent and reparented into its row
    // here.
    const std::array<QWidget*, 4> fields = {FRelationship, FMarriedDateField, FMarriedPlace, FDivorcedDateField};
    for (size_t i = 0; i < FRows.size(); ++i) {
        auto* row = new QWidget(this);
        row->setObjectName(QString::fromLatin1(RowNames[i]));
        FCaptions[i] = new QLabel(row);
        FCaptions[i]->setObjectName(QStringLiteral("Caption"));
        fields[i]->setParent(row);
        FRows[i] = row;
    }
    FMarriedDateField->setObjectName(QStringLiteral("MarriedDateLabel2"));
    FMarriedPlace->setObjectName(QStringLiteral("MarriedPlaceLabel2"));
    FDivorcedDateField->setObjectName(QStringLiteral("DivorcedDateLabel2"));
    connect(FRelationship, &TRelationshipField::Chosen, this, [this](int value) {
        // Applied to the tile first, so it resizes for the new set of rows, then reported for
        // storing.
        SetRelationship(value);
        emit RelationshipChosen(this, value);
    });
    connect(FMarriedPlace, &TInlineField::Confirmed, this,
            [this](const QString& place) { emit MarriedPlaceConfirmed(this, place); });
    // One signal serves both date rows; the receiver tells them apart by 3 for the married date
    // and 4 for the divorced date.
    connect(FMarriedDateField, &TDateField::Clicked, this, [this] { emit DateClicked(this, 3); });
    connect(FDivorcedDateField, &TDateField::Clicked, this, [this] { emit DateClicked(this, 4); });

    // Tab: the partner, its remove button, then the rows top to bottom.
    setTabOrder(FData, del);
    setTabOrder(del, FRelationship);
    setTabOrder(FRelationship, FMarriedDateField);
    setTabOrder(FMarriedDateField, FMarriedPlace);
    setTabOrder(FMarriedPlace, FDivorcedDateField);
    SetLanguage();
    // Runs after SetLanguage has measured the captions; it sets the rows and height for
    // relationship 0 until LoadContent runs.
    SetRelationship(0);
}

void TPartnerRect::LoadContent(TTreeDataBase& db)
{
    FData->LoadContent(db);
    // Missing values fall back to 0 and to empty strings.
    SetRelationship(db.GetCoupleInteger(FCoupleID, TreeColumns::Relationship, 0));
    SetMarriedDate(db.GetCoupleString(FCoupleID, TreeColumns::MarriedDate, QString()));
    SetMarriedPlace(db.GetCoupleString(FCoupleID, TreeColumns::MarriedPlace, QString()));
    SetDivorcedDate(db.GetCoupleString(FCoupleID, TreeColumns::DivorcedDate, QString()));
}

void TPartnerRect::SetRelationship(int value)
{
    FRelationship->SetValue(value);
    // The rules come from the clamped value the field kept, not from the argument.
    const RelativeRules::TPartnerRows rows = RelativeRules::PartnerRows(FRelationship->Value());
    for (size_t i = 0; i < FRows.size(); ++i)
        FRows[i]->setVisible(rows.Shown[i]);
    // The height is fixed by the rules, so the owner's layout cannot stretch the tile.
    setFixedHeight(rows.Height);
    ArrangeRows();
}

int TPartnerRect::Relationship() const
{
    return FRelationship->Value();
}

void TPartnerRect::SetMarriedDate(const QString& stored)
{
    // The raw stored date is kept so that SetLanguage can reformat it; only the formatted text
    // reaches the field.
    FMarriedDate = stored;
    FMarriedDateField->SetText(FormatDisplayDate(stored));
}

void TPartnerRect::SetDivorcedDate(const QString& stored)
{
    FDivorcedDate = stored;
    FDivorcedDateField->SetText(FormatDisplayDate(stored));
}

void TPartnerRect::SetMarriedPlace(const QString& place)
{
    FMarriedPlace->SetText(place);
}

QString TPartnerRect::MarriedPlace() const
{
    return FMarriedPlace->Text();
}

void TPartnerRect::SetLableWidth()
{
    // Widths are measured from the captions' current text and font, so this must run after the
    // texts are set, as SetLanguage does.
    std::array<int, 4> widths{};
    for (size_t i = 0; i < FCaptions.size(); ++i)
        widths[i] = FCaptions[i]->fontMetrics().horizontalAdvance(FCaptions[i]->text());
    FLableWidth = RelativeRules::CaptionColumnWidth(widths);
    ArrangeRows();
}

void TPartnerRect::SetLanguage()
{
    for (size_t i = 0; i < FCaptions.size(); ++i)
        FCaptions[i]->setText(Lang(RowCaptionKeys[i]) + QLatin1Char(':'));
    FRelationship->SetLanguage();
    FMarriedDateField->SetCaption(Lang(TxtMarriedDate));
    FMarriedPlace->SetCaption(Lang(TxtMarriedPlace));
    FDivorcedDateField->SetCaption(Lang(TxtDivorceDate));
    // The remove button is found by object name because no member keeps it.
    if (auto* del = FData->findChild<TRoundIconButton*>(QStringLiteral("DeleteButton")))
        del->SetHint(Lang(TxtRemoveAsSpouse));
    // Month names follow the language.
    FMarriedDateField->SetText(FormatDisplayDate(FMarriedDate));
    FDivorcedDateField->SetText(FormatDisplayDate(FDivorcedDate));
    SetLableWidth();
}

void TPartnerRect::DiscardEditing()
{
    // Only these two fields have an editing state; the date fields have none.
    FRelationship->Discard();
    FMarriedPlace->Discard();
}

void TPartnerRect::resizeEvent(QResizeEvent* e)
{
    TRoundTile::resizeEvent(e);
    ArrangeRows();
}

void TPartnerRect::ArrangeRows()
{
    using namespace RelativeRules::PartnerGeometry;
    // Recomputed from the current value, so a resize needs no stored layout state.
    const RelativeRules::TPartnerRows rows = RelativeRules::PartnerRows(FRelationship->Value());
    FData->setGeometry(0, 0, width(), DataHeight);
    // Clamped to 0, so a tile narrower than twice the padding gives empty rows instead of negative
    // widths.
    const int rowWidth = std::max(0, width() - 2 * SidePadding);
    // On a narrow tile the caption column gives way to the field.
    const int caption = std::min(FLableWidth, rowWidth / 2);
    const std::array<QWidget*, 4> fields = {FRelationship, FMarriedDateField, FMarriedPlace, FDivorcedDateField};
    for (size_t i = 0; i < FRows.size(); ++i) {
        FRows[i]->setGeometry(SidePadding, rows.Tops[i], rowWidth, RowHeight);
        FCaptions[i]->setGeometry(0, 0, caption, RowHeight);
        // With rowWidth 200 and FLableWidth 130, the caption gets 100 and the field 100; with
        // FLableWidth 80, the caption gets 80 and the field 120.
        fields[i]->setGeometry(caption, 0, rowWidth - caption, RowHeight);
    }
}
