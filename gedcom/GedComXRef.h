#pragma once

// The cross-reference index of a document, and the one hash by which the
// program compares cross-references ("@I1@" and "@i1@" name one record).

#include <QString>
#include <QStringView>

#include <cstddef>
#include <unordered_map>
#include <vector>

class TGEDCOMTree;
class TGEDCOMCustomRecord;

/// Hash and equality of cross-references without regard to case, for
/// hashed containers looked up by view. ASCII letters are folded in the
/// hash; other characters are left out of it, so that keys that compare
/// equal always hash alike.
struct TGEDCOMXRefHash
{
    using is_transparent = void;
    size_t operator()(QStringView s) const noexcept;
};

struct TGEDCOMXRefEqual
{
    using is_transparent = void;
    bool operator()(QStringView a, QStringView b) const noexcept;
};


/// Map from XRef text to record. Keys compare without regard to case; a key
/// already present is ignored on Add (the first record keeps it). Lookups
/// by XRef are hashed; positions follow the sorted order of the keys.
class TGEDCOMXRefIndex
{
public:
    explicit TGEDCOMXRefIndex(TGEDCOMTree* owner = nullptr) : FOwner(owner) {}
    TGEDCOMXRefIndex(const TGEDCOMXRefIndex&) = delete;
    TGEDCOMXRefIndex& operator=(const TGEDCOMXRefIndex&) = delete;

    /// Ignored when `xref` is empty, `record` is none or the key is present.
    void Add(const QString& xref, TGEDCOMCustomRecord* record);
    /// Adds the record under its XRef unless it is indexed already or has none.
    void AddRecord(TGEDCOMCustomRecord* record);
    void Delete(const QString& xref);
    void DeleteRecord(const TGEDCOMCustomRecord* record);
    /// The record of `xref`, or none.
    TGEDCOMCustomRecord* Find(QStringView xref) const;
    /// Sorted position of `xref`, -1 when absent.
    int IndexOf(const QString& xref) const;
    int IndexOfRecord(const TGEDCOMCustomRecord* record) const;
    /// Record / XRef by sorted position (std::out_of_range outside 0..Count()-1).
    TGEDCOMCustomRecord* Items(int index) const;
    QString XRefs(int index) const;
    /// Replaces the key at `index` (the order is kept sorted).
    void SetXRefs(int index, const QString& xref);
    int Count() const { return static_cast<int>(FMap.size()); }
    void Clear();
    /// The smallest non-negative integer whose decimal text is not a key.
    QString NewXRef() const;
    /// Room for `count` keys without rehashing.
    void Reserve(int count) { FMap.reserve(static_cast<size_t>(count)); }

private:
    void Sort() const;
    void CheckIndex(int index) const;

    std::unordered_map<QString, TGEDCOMCustomRecord*, TGEDCOMXRefHash, TGEDCOMXRefEqual> FMap; ///< XRef as added → record
    mutable std::vector<const QString*> FSorted; ///< the keys in sorted order, made on demand
    mutable bool FSortedValid = true;
    TGEDCOMTree* FOwner;
};
