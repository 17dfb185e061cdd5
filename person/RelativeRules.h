#pragma once

#include <QString>

#include <array>

#include "store/TreeDataBase.h"

/// The rules of the relatives pages that need no window: which move buttons
/// a parent tile offers, which rows a partner tile shows and how tall it is,
/// whom the person picker lists and which gender a person created from it
/// gets.
namespace RelativeRules {

/// What the open person picker adds (0 while it is closed).
enum TSelectMode : int { SelectNone = 0, SelectParent = 1, SelectPartner = 2, SelectChild = 3 };

/// The move buttons of parent tile `index` (0-based) of `count` tiles: none
/// for a single tile, only "Move down" on the first, only "Move up" on the
/// last, both in between.
struct TMoveButtons {
    bool Up = false;
    bool Down = false;
    bool operator==(const TMoveButtons&) const = default;
};
TMoveButtons ParentMoveButtons(int index, int count);

/// The partner of a couple as the person sees it: "PARTNER1", or "PARTNER2"
/// when the first is the person; 0 when that is 0 or the person again (no
/// tile is made for such a couple).
int PartnerOf(int partner1, int partner2, int personID);

/// Geometry of a partner tile, in the tile's coordinates.
namespace PartnerGeometry {
constexpr int DataHeight = 81;  ///< the clickable person part on top
constexpr int RowHeight = 32;   ///< each data row
constexpr int RowSpacing = 5;   ///< below each row
constexpr int BottomSpacing = 5;
constexpr int SidePadding = 10; ///< left and right of the rows
}

/// The data rows of a partner tile for a relationship (0 none, 1 engaged,
/// 2 married, 3 divorced; other values as 0): the relationship row always;
/// marriage date and place from 2 on; the divorce date at 3. Tops[i] is the
/// top of row i (relationship, marriage date, marriage place, divorce date)
/// when it is shown; Height the bottom of the last shown row plus its
/// spacing plus 5.
struct TPartnerRows {
    std::array<bool, 4> Shown{};
    std::array<int, 4> Tops{};
    int Height = 0;
};
TPartnerRows PartnerRows(int relationship);

/// The caption column of the four partner rows: the widest caption plus 10.
int CaptionColumnWidth(const std::array<int, 4>& captionWidths);

/// The persons the picker offers for `personID` in `mode`: those SearchPerson
/// finds for `search` (its matching and order), without the person and
/// without its parents (mode 1), partners (mode 2) or children (mode 3).
/// Store errors propagate.
TIDList PickerCandidates(TTreeDataBase& db, const QString& search, int personID, int mode);
/// The same for persons already found (in the order found).
TIDList PickerCandidates(TTreeDataBase& db, const TIDList& found, int personID, int mode);

/// The persons' search keys read once, for a run of searches over the same
/// tree (the picker while it is open): Find gives what SearchPerson gives,
/// in memory. Drop it when names or persons change.
class TSearchIndex
{
public:
    /// Reads every person's key; store errors propagate.
    void Load(TTreeDataBase& db);
    void Clear();
    bool IsLoaded() const { return FLoaded; }
    /// SearchPerson's result for `s`: persons whose joined names contain
    /// `s` ignoring case; with an empty `s` those without any name.
    TIDList Find(const QString& s) const;

private:
    bool FLoaded = false;
    TIDList FIDs;
    /// Upper-cased keys: ASCII ones as bytes, the others as text (an empty
    /// QString where the bytes serve, and the other way round).
    QList<QByteArray> FAsciiKeys;
    QList<QString> FTextKeys;
};

/// The gender (0 male, 1 female) of a person made with "Create new person":
/// parent: the other gender of the first parent tile's stored gender
/// (`firstParentGender`, -1 without parent tiles: 0; gender 0 gives 1, any
/// other value 0); partner: 1 when the edited person's "Male" is checked,
/// else 0; child: 0. -1 for mode 0 (nothing is created).
int NewRelativeGender(int mode, int firstParentGender, bool personMale);

} // namespace RelativeRules
