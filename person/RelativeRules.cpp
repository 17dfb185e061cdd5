/*
 * Holds the non-widget rules of the relatives editor: which move buttons a parent row gets, whose
 * partner a pairing names, how the partner rows are stacked, which search hits the picker offers,
 * an upper-cased search index, and the default gender of a new relative.
 */
#include "person/RelativeRules.h"

#include <QSet>

#include <algorithm>

namespace RelativeRules {

TMoveButtons ParentMoveButtons(int index, int count)
{
    TMoveButtons b;
    // A list of fewer than two, or an index out of range, gets neither button. Index 0 of 3 gets
    // only Down.
    if (count < 2 || index < 0 || index >= count)
        return b;
    b.Up = index > 0;
    b.Down = index < count - 1;
    return b;
}

int PartnerOf(int partner1, int partner2, int personID)
{
    // Returns the other partner: (5, 7, 5) gives 7. A zero partner, or one equal to the person,
    // gives 0. A person in neither slot gets partner1.
    const int partner = partner1 == personID ? partner2 : partner1;
    return partner == 0 || partner == personID ? 0 : partner;
}

TPartnerRows PartnerRows(int relationship)
{
    using namespace PartnerGeometry;
    TPartnerRows r;
    // Row 0 always shows; rows 1 and 2 show for relationship 2 or 3; row 3 only for 3.
    r.Shown = {true, relationship >= 2 && relationship <= 3, relationship >= 2 && relationship <= 3,
               relationship == 3};
    int top = DataHeight;
    int bottom = top;
    for (size_t i = 0; i < r.Shown.size(); ++i) {
        // A hidden row takes the top where the next shown row would start and adds no height.
        r.Tops[i] = top;
        if (!r.Shown[i])
            continue;
        bottom = top + RowHeight;
        top = bottom + RowSpacing;
    }
    // For relationship 1 the height is DataHeight + RowHeight + 2 × RowSpacing + BottomSpacing.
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
    return PickerCandidates(db, found, personID, mode);
}

TIDList PickerCandidates(TTreeDataBase& db, const TIDList& found, int personID, int mode)
{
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
    // The person and its existing relatives of the mode's kind are left out; an unknown mode
    // leaves out only the person. Hits keep their search order.
    QSet<int> excluded(relatives.cbegin(), relatives.cend());
    excluded.insert(personID);
    TIDList candidates;
    candidates.reserve(found.size());
    for (const int id : std::as_const(found))
        if (!excluded.contains(id))
            candidates.append(id);
    return candidates;
}

namespace {
bool IsAscii(QByteArrayView bytes)
{
    for (const char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}
} // namespace

void TSearchIndex::Load(TTreeDataBase& db)
{
    Clear();
    QList<QByteArray> keys;
    // Key i belongs to FIDs[i]. A null FTextKeys entry marks an ASCII key, which Find checks.
    db.GetSearchKeys(FIDs, keys);
    FAsciiKeys.resize(keys.size());
    FTextKeys.resize(keys.size());
    for (qsizetype i = 0; i < keys.size(); ++i) {
        if (IsAscii(keys[i]))
            FAsciiKeys[i] = keys[i].toUpper(); // byte-wise, exact for ASCII
        else
            FTextKeys[i] = QString::fromUtf8(keys[i]).toUpper();
    }
    FLoaded = true;
}

void TSearchIndex::Clear()
{
    FLoaded = false;
    FIDs.clear();
    FAsciiKeys.clear();
    FTextKeys.clear();
}

TIDList TSearchIndex::Find(const QString& s) const
{
    TIDList found;
    const QString needle = s.toUpper();
    const QByteArray asciiNeedle = needle.toUtf8();
    const bool needleAscii = IsAscii(asciiNeedle);
    for (qsizetype i = 0; i < FIDs.size(); ++i) {
        const bool ascii = FTextKeys[i].isNull();
        bool match;
        // An empty needle matches only empty keys.
        if (needle.isEmpty())
            match = ascii ? FAsciiKeys[i].isEmpty() : FTextKeys[i].isEmpty();
        else if (ascii && needleAscii)
            match = FAsciiKeys[i].contains(asciiNeedle);
        else if (ascii)
            match = false; // a needle beyond ASCII never upper-cases into plain ASCII text
        else
            match = FTextKeys[i].contains(needle);
        if (match)
            found.append(FIDs[i]);
    }
    return found;
}

int NewRelativeGender(int mode, int firstParentGender, bool personMale)
{
    switch (mode) {
    case SelectParent:
        // A negative first-parent gender gives 0; gender 0 gives 1, and any other gender gives 0.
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
