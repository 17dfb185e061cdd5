/*
 * Keeps a case-insensitive map from cross-reference text to record, and gives positions from a
 * sorted list of the keys. The hash and equality functors let the map be searched by QStringView
 * without building a QString. The sorted list holds pointers to the map's own keys and is rebuilt
 * by Sort only when a key was added or removed since the last rebuild. Each positional call
 * (IndexOf, IndexOfRecord, Items, XRefs) sorts first.
 */
#include "gedcom/GedComXRef.h"

#include "gedcom/GedComTag.h"

#include <algorithm>
#include <stdexcept>

size_t TGEDCOMXRefHash::operator()(QStringView s) const noexcept
{
    // FNV-1a over UTF-16 units. Lowercase ASCII is raised to uppercase, so "@i1@" and "@I1@" hash
    // alike. Units of 0x80 and above are skipped, because a case-insensitive comparison may fold
    // them in ways this loop does not.
    size_t h = 14695981039346656037ull;
    for (QChar c : s) {
        char16_t u = c.unicode();
        if (u >= 'a' && u <= 'z')
            u = static_cast<char16_t>(u - 'a' + 'A');
        else if (u >= 0x80)
            continue;
        h = (h ^ u) * 1099511628211ull;
    }
    return h;
}

bool TGEDCOMXRefEqual::operator()(QStringView a, QStringView b) const noexcept
{
    // Keys of different lengths never count as equal; the size check rejects them before the
    // slower comparison.
    return a.size() == b.size() && a.compare(b, Qt::CaseInsensitive) == 0;
}

void TGEDCOMXRefIndex::Add(const QString& xref, TGEDCOMCustomRecord* record)
{
    if (xref.isEmpty() || !record)
        return;
    // emplace leaves an existing key and its record in place, so only a real insertion marks the
    // sorted list stale.
    if (FMap.emplace(xref, record).second)
        FSortedValid = false;
}

void TGEDCOMXRefIndex::AddRecord(TGEDCOMCustomRecord* record)
{
    if (!record)
        return;
    const QString xref = record->XRef();
    if (xref.isEmpty() || Find(xref) == record)
        return;
    Add(xref, record);
}

void TGEDCOMXRefIndex::Delete(const QString& xref)
{
    const auto it = FMap.find(QStringView(xref));
    if (it != FMap.end()) {
        FMap.erase(it);
        FSortedValid = false;
    }
}

void TGEDCOMXRefIndex::DeleteRecord(const TGEDCOMCustomRecord* record)
{
    // Linear scan; only the first entry holding the record is removed.
    for (auto it = FMap.begin(); it != FMap.end(); ++it) {
        if (it->second == record) {
            FMap.erase(it);
            FSortedValid = false;
            return;
        }
    }
}

TGEDCOMCustomRecord* TGEDCOMXRefIndex::Find(QStringView xref) const
{
    if (xref.isEmpty())
        return nullptr;
    const auto it = FMap.find(xref);
    return it == FMap.end() ? nullptr : it->second;
}

void TGEDCOMXRefIndex::Sort() const
{
    if (FSortedValid)
        return;
    FSorted.clear();
    FSorted.reserve(FMap.size());
    for (const auto& entry : FMap)
        FSorted.push_back(&entry.first);
    std::sort(FSorted.begin(), FSorted.end(),
              [](const QString* a, const QString* b) { return a->compare(*b, Qt::CaseInsensitive) < 0; });
    FSortedValid = true;
}

void TGEDCOMXRefIndex::CheckIndex(int index) const
{
    if (index < 0 || index >= Count())
        throw std::out_of_range(
            QStringLiteral("List index out of bounds (%1); %2 items").arg(index).arg(Count()).toStdString());
}

int TGEDCOMXRefIndex::IndexOf(const QString& xref) const
{
    Sort();
    const auto it = std::lower_bound(FSorted.begin(), FSorted.end(), xref, [](const QString* a, const QString& b) {
        return a->compare(b, Qt::CaseInsensitive) < 0;
    });
    return (it != FSorted.end() && (*it)->compare(xref, Qt::CaseInsensitive) == 0)
               ? static_cast<int>(it - FSorted.begin())
               : -1;
}

int TGEDCOMXRefIndex::IndexOfRecord(const TGEDCOMCustomRecord* record) const
{
    Sort();
    for (size_t i = 0; i < FSorted.size(); ++i)
        if (FMap.find(QStringView(*FSorted[i]))->second == record)
            return static_cast<int>(i);
    return -1;
}

TGEDCOMCustomRecord* TGEDCOMXRefIndex::Items(int index) const
{
    CheckIndex(index);
    Sort();
    return FMap.find(QStringView(*FSorted[static_cast<size_t>(index)]))->second;
}

QString TGEDCOMXRefIndex::XRefs(int index) const
{
    CheckIndex(index);
    Sort();
    return *FSorted[static_cast<size_t>(index)];
}

void TGEDCOMXRefIndex::SetXRefs(int index, const QString& xref)
{
    TGEDCOMCustomRecord* record = Items(index);
    Delete(*FSorted[static_cast<size_t>(index)]);
    Add(xref, record);
}

void TGEDCOMXRefIndex::Clear()
{
    FMap.clear();
    FSorted.clear();
    // An empty index needs no sorting.
    FSortedValid = true;
}

QString TGEDCOMXRefIndex::NewXRef() const
{
    // Counts up from 0 and returns the first unused number: with the keys "0", "1" and "3" it
    // gives "2".
    for (int i = 0;; ++i) {
        const QString candidate = QString::number(i);
        if (!FMap.contains(candidate))
            return candidate;
    }
}
