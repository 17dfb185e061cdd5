#include "person/RelativeRules.h"

#include <QSet>

#include <algorithm>

namespace RelativeRules {

TMoveButtons ParentMoveButtons(int index, int count)
{
    TMoveButtons b;
    if (count < 2 || index < 0 || index >= count)
        return b;
    b.Up = index > 0;
    b.Down = index < count - 1;
    return b;
}

int PartnerOf(int partner1, int partner2, int personID)
{
    const int partner = partner1 == personID ? partner2 : partner1;
    return partner == 0 || partner == personID ? 0 : partner;
}

TPartnerRows PartnerRows(int relationship)
{
    using namespace PartnerGeometry;
    TPartnerRows r;
    r.Shown = {true, relationship >= 2 && relationship <= 3, relationship >= 2 && relationship <= 3,
               relationship == 3};
    int top = DataHeight;
    int bottom = top;
    for (size_t i = 0; i < r.Shown.size(); ++i) {
        r.Tops[i] = top;
        if (!r.Shown[i])
            continue;
        bottom = top + RowHeight;
        top = bottom + RowSpacing;
    }
    r.Height = bottom + RowSpacing + BottomSpacing;
    return r;
}

int CaptionColumnWidth(const std::array<int, 4>& captionWidths)
{
    return *std::max_element(captionWidths.begin(), captionWidths.end()) + 10;
}

TIDList PickerCandidates(TTreeDataBase& db, const QString& search, int personID, int mode)
{
    TIDList found;
    db.SearchPerson(search, found);
    TIDList relatives;
    switch (mode) {
    case SelectParent:
        db.GetParents(personID, relatives);
        break;
    case SelectPartner:
        db.GetPartners(personID, relatives);
        break;
    case SelectChild:
        db.GetChilds(personID, relatives);
        break;
    default:
        break;
    }
    QSet<int> excluded(relatives.cbegin(), relatives.cend());
    excluded.insert(personID);
    TIDList candidates;
    candidates.reserve(found.size());
    for (const int id : std::as_const(found))
        if (!excluded.contains(id))
            candidates.append(id);
    return candidates;
}

int NewRelativeGender(int mode, int firstParentGender, bool personMale)
{
    switch (mode) {
    case SelectParent:
        if (firstParentGender < 0)
            return 0;
        return firstParentGender == 0 ? 1 : 0;
    case SelectPartner:
        return personMale ? 1 : 0;
    case SelectChild:
        return 0;
    default:
        return -1;
    }
}

} // namespace RelativeRules
