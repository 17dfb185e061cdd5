#pragma once

// The GEDCOM 5.5.1 document and its reader. The parts of the model are in
// files of their own: GedComTag (the tag base), GedComScan (scanning a
// line), GedComStructures (the structures below records), GedComRecords
// (the records and their level-1 rules), GedComXRef (the cross-reference
// index); this header brings them all.
//
// A document (TGEDCOMTree) holds a header and the records of a file in file
// order; every GEDCOM line below them is a tag. AddTag decides the class and
// the place of every new tag: typed classes for the structures that carry
// meaning (events with their details, pointers, names, notes, addresses,
// dates), special lists for the repeating ones (a family's children, a
// person's names, events and attributes, ...). Tags in a special list are
// not among the ordinary sub-tags: FindTag does not see them and Count does
// not count them.
//
// The reader (TGEDCOMTree::LoadFromStream / LoadFromText / LoadFromBytes)
// builds the document line by line. The document is built once and then only
// read. The tags the reader makes live in the document's arena: they must
// not outlive the document, and the document's Clear invalidates them.
//
// The reader tolerates one irregularity more than the GEDCOM standard: a
// line without a level number right below note text (NOTE, TEXT and their
// CONT/CONC lines) is kept as a continuation of that text, as hand-edited
// files break notes with bare line feeds. Anywhere else such a line is the
// syntax error. A value its tag class cannot read (a header TIME without
// minutes, ...) is kept as plain text and reported, so that one bad field
// never costs the whole file.

#include "gedcom/GedComDate.h"
#include "gedcom/GedComEncoding.h"
#include "gedcom/GedComRecords.h"
#include "gedcom/GedComScan.h"
#include "gedcom/GedComStructures.h"
#include "gedcom/GedComTag.h"
#include "gedcom/GedComXRef.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

/// What the reader did with lines it could not place.
struct TGEDCOMReadStats
{
    int Lines = 0;             ///< lines read, empty ones included
    int DroppedLines = 0;      ///< non-empty lines outside any known record (also after TRLR)
    int DroppedRecords = 0;    ///< level-0 lines of unknown record types
    int ContinuedLines = 0;    ///< lines without a level kept as CONT of the text above
    int DatesNotKept = 0;      ///< DATE values the date fields do not hold as the file wrote them
    bool HeaderFound = false;  ///< a level-0 HEAD line was read
    /// Values their tag class could not read (a TIME without minutes, ...),
    /// kept as plain text: "line N: TAG value" each.
    QStringList ValuesNotRead;
};

/// The document: a header and the records of one GEDCOM file, in file order,
/// with the XRef index of its records. Owns everything in it; freeing it
/// frees the whole tree. Used by one thread at a time.
class TGEDCOMTree : public TGEDCOMObject
{
public:
    TGEDCOMTree();
    ~TGEDCOMTree() override;

    /// Number of records (the header is not counted).
    int Count() const { return FRecords.Count(); }
    /// Record by position (std::out_of_range outside 0..Count()-1).
    TGEDCOMRecord* Records(int index) const;
    TGEDCOMHeader* Header() const { return FHeader.get(); }
    TGEDCOMXRefIndex& XRefIndex() { return FXRefIndex; }
    const TGEDCOMXRefIndex& XRefIndex() const { return FXRefIndex; }

    /// Frees the records, replaces the header by an empty one, empties the
    /// index and the reader's notes.
    void Clear();
    /// Appends a record (indexing it when it has an XRef); returns it.
    TGEDCOMRecord* AddRecord(std::unique_ptr<TGEDCOMRecord> record);
    int IndexOfRecord(const TGEDCOMRecord* record) const { return FRecords.IndexOfObject(record); }

    // The container of records and pointers.
    /// Registers `record` under `xref`, or updates its entry.
    void SetXRef(TGEDCOMCustomRecord* record, const QString& xref);
    /// The record of `xref` (case-insensitive, without "@"), or none.
    TGEDCOMRecord* XRefSearch(const QString& xref) const;
    /// The XRef the index holds for `record`, or empty text.
    QString XRefOf(const TGEDCOMCustomRecord* record) const;
    /// Removes the record from the index and the list, freeing it.
    void DeleteRecord(TGEDCOMRecord* record);
    QString NewXRef() const { return FXRefIndex.NewXRef(); }

    /// Clears the document and builds it from `lines` (GEDCOM text lines,
    /// one per item). Throws EGEDCOMException "Syntax error in line N.\r..."
    /// for a line without a level number, and EGEDCOMConvertError for a
    /// level too big for an integer. A value its tag class cannot read (a
    /// TIME without minutes, ...) is kept as plain text and listed in
    /// ReadStats().ValuesNotRead instead of failing the file.
    /// After a failure the document keeps what was built so far.
    void LoadFromStream(const QStringList& lines);
    /// The same for a whole text, split at CR LF, CR and LF.
    void LoadFromText(QStringView text);
    /// The same for the bytes of a file in `encoding`, decoded one line at
    /// a time (GedComEncoding.h).
    void LoadFromBytes(QByteArrayView bytes, TGEDCOMEncoding encoding);

    /// What the last load dropped or repaired.
    const TGEDCOMReadStats& ReadStats() const { return FReadStats; }
    /// The value of a DATE line as the file wrote it, when the date fields
    /// do not keep it as it stands (ReadFileDate; an empty text otherwise).
    QString DateAsWritten(const TGEDCOMCustomTag* date) const { return FDatesAsWritten.value(date); }

private:
    class TReader;
    friend class TReader;

    // The tags the reader makes live in the arena, which must therefore
    // outlast them: declared first, freed last.
    std::unique_ptr<TGEDCOMTagArena> FArena;
    TGEDCOMList FRecords;
    std::unique_ptr<TGEDCOMHeader> FHeader;
    TGEDCOMXRefIndex FXRefIndex;
    TGEDCOMReadStats FReadStats;
    QHash<const TGEDCOMCustomTag*, QString> FDatesAsWritten;
};
