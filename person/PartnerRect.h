#pragma once

#include <QString>

#include <array>

#include "widgets/RoundTile.h"

class QLabel;
class QToolButton;
class TDateField;
class TInlineField;
class TRelationshipField;
class TPersonTile;
class TTreeDataBase;

/// A partner on the "Spouses" page: on top the partner's tile part
/// (`DataRect`, 81 high, picture 51 wide, "Remove as spouse"; a click opens
/// the partner), below it the couple's rows "Relationship", "Married date",
/// "Married place" and "Divorce date", shown as the relationship asks
/// (SetRelationship) with the tile's height following.
class TPartnerRect : public TRoundTile
{
    Q_OBJECT
public:
    TPartnerRect(int coupleID, int partnerID, QWidget* parent = nullptr);

    int CoupleID() const { return FCoupleID; }
    int PartnerID() const { return FPartnerID; }
    /// The person the tile shows (the partner), as on the other tiles.
    int PersonID() const { return FPartnerID; }
    /// The stored date texts the date dialog opens on.
    QString MarriedDate() const { return FMarriedDate; }
    QString DivorcedDate() const { return FDivorcedDate; }

    /// Reads the partner's name, dates and picture and the couple's
    /// relationship, dates and place from `db`.
    void LoadContent(TTreeDataBase& db);
    /// Relationship 0 to 3 (other values as 0): the list entry, the label,
    /// the shown rows and the tile's height.
    void SetRelationship(int value);
    int Relationship() const;
    void SetMarriedDate(const QString& stored);
    void SetDivorcedDate(const QString& stored);
    void SetMarriedPlace(const QString& place);
    QString MarriedPlace() const;
    /// The caption column: as wide as the widest caption plus 10.
    void SetLableWidth();
    int LableWidth() const { return FLableWidth; }
    /// Captions, hints and entries in the current language.
    void SetLanguage();
    /// Ends the inline editors without writing.
    void DiscardEditing();

    TPersonTile* DataRect() const { return FData; }
    TRelationshipField* RelationshipField() const { return FRelationship; }
    TInlineField* MarriedPlaceField() const { return FMarriedPlace; }
    TDateField* MarriedDateField() const { return FMarriedDateField; }
    TDateField* DivorcedDateField() const { return FDivorcedDateField; }
    /// The row widgets, top to bottom: "RelationshipRect", "MarriedDateRect",
    /// "MarriedPlaceRect", "DivorcedDateRect".
    QWidget* Row(int i) const { return FRows[static_cast<size_t>(i)]; }

signals:
    void OnDelete(TPartnerRect* tile, int coupleID, int partnerID);
    void OnPartnerClick(TPartnerRect* tile, int partnerID);
    /// The user confirmed a relationship (0 to 3).
    void RelationshipChosen(TPartnerRect* tile, int value);
    /// The user confirmed a marriage place.
    void MarriedPlaceConfirmed(TPartnerRect* tile, const QString& place);
    /// The marriage date (mode 3) or divorce date (mode 4) was clicked.
    void DateClicked(TPartnerRect* tile, int mode);

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void ArrangeRows();

    int FCoupleID;
    int FPartnerID;
    QString FMarriedDate, FDivorcedDate;
    int FLableWidth = 0;
    TPersonTile* FData;
    std::array<QWidget*, 4> FRows{};
    std::array<QLabel*, 4> FCaptions{};
    TRelationshipField* FRelationship;
    TDateField* FMarriedDateField;
    TInlineField* FMarriedPlace;
    TDateField* FDivorcedDateField;
};
