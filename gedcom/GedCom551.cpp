#include "gedcom/GedCom551.h"

#include <algorithm>
#include <deque>
#include <unordered_map>

using namespace GEDCOMScan;

// ---------------------------------------------------------------------------
// The document

TGEDCOMTree::TGEDCOMTree()
    : FArena(std::make_unique<TGEDCOMTagArena>())
    , FRecords(this)
    , FHeader(std::make_unique<TGEDCOMHeader>(this, this))
    , FXRefIndex(this)
{
    FHeader->SetName(QStringLiteral("HEAD"));
}

TGEDCOMTree::~TGEDCOMTree() = default;

TGEDCOMRecord* TGEDCOMTree::Records(int index) const
{
    return static_cast<TGEDCOMRecord*>(FRecords.Items(index));
}

void TGEDCOMTree::Clear()
{
    FRecords.Clear();
    FXRefIndex.Clear();
    FDatesAsWritten.clear();
    FReadStats = TGEDCOMReadStats();
    // A new header, as the old one may hold memory of the arena; then
    // nothing of the arena is in use any more.
    FHeader = std::make_unique<TGEDCOMHeader>(this, this);
    FHeader->SetName(QStringLiteral("HEAD"));
    FArena = std::make_unique<TGEDCOMTagArena>();
}

TGEDCOMRecord* TGEDCOMTree::AddRecord(std::unique_ptr<TGEDCOMRecord> record)
{
    TGEDCOMRecord* raw = FRecords.Add(std::move(record));
    FXRefIndex.AddRecord(raw);
    return raw;
}

void TGEDCOMTree::SetXRef(TGEDCOMCustomRecord* record, const QString& xref)
{
    const QString old = record->XRef();
    if (!old.isEmpty() && FXRefIndex.Find(old) == record)
        FXRefIndex.Delete(old);
    record->TGEDCOMCustomRecord::SetXRef(xref);
    FXRefIndex.Add(xref, record);
}

TGEDCOMRecord* TGEDCOMTree::XRefSearch(const QString& xref) const
{
    return dynamic_cast<TGEDCOMRecord*>(FXRefIndex.Find(xref));
}

QString TGEDCOMTree::XRefOf(const TGEDCOMCustomRecord* record) const
{
    const int i = FXRefIndex.IndexOfRecord(record);
    return i < 0 ? QString() : FXRefIndex.XRefs(i);
}

void TGEDCOMTree::DeleteRecord(TGEDCOMRecord* record)
{
    FXRefIndex.DeleteRecord(record);
    FRecords.DeleteObject(record);
}

// ---------------------------------------------------------------------------
// The reader

/// Builds the document line by line; keeps the current record and the tag
/// made by the previous line.
class TGEDCOMTree::TReader
{
public:
    explicit TReader(TGEDCOMTree& tree) : FTree(tree) {}

    /// Reads one line (without its line break); `number` is its 1-based position.
    void Line(QStringView line, int number);

private:
    /// Tag names as the file spells them → the name in capitals. Names in a
    /// file are few; this spares an allocation per line.
    const QString& TagName(QStringView word);
    /// A line without a level number right below note text: a hand-edited
    /// note broken by a bare line feed. Kept as a continuation line.
    bool ContinueText(QStringView line);
    TGEDCOMCustomTag* AddLineTag(TGEDCOMCustomTag* parent, const QString& name, QStringView value, int number);

    TGEDCOMTree& FTree;
    TGEDCOMCustomRecord* FRecord = nullptr;
    TGEDCOMCustomTag* FPrevious = nullptr;
    bool FStopped = false;
    std::deque<QString> FSpellings;
    std::unordered_map<QStringView, QString, TGEDCOMViewHash, TGEDCOMViewEqual> FNames;
};

const QString& TGEDCOMTree::TReader::TagName(QStringView word)
{
    const auto it = FNames.find(word);
    if (it != FNames.end())
        return it->second;
    FSpellings.push_back(word.toString());
    const QString& stored = FSpellings.back();
    // The interned copy, so that every tag of that name shares it.
    return FNames.emplace(QStringView(stored), *InternGEDCOMName(stored.toUpper())).first->second;
}

bool TGEDCOMTree::TReader::ContinueText(QStringView line)
{
    if (!FRecord)
        return false;
    TGEDCOMCustomTag* target = nullptr;
    if (FPrevious) {
        const QString& name = FPrevious->Name();
        if (NameIs(name, "NOTE") || NameIs(name, "TEXT"))
            target = FPrevious;
        else if (NameIs(name, "CONT") || NameIs(name, "CONC"))
            target = FPrevious->Parent() ? FPrevious->Parent()->AsTag() : nullptr;
    } else if (dynamic_cast<TGEDCOMNoteRecord*>(FRecord)) {
        target = FRecord;
    }
    if (!target)
        return false;
    const TGEDCOMRecordScope scope(FRecord);
    FPrevious = target->AddTag(QStringLiteral("CONT"), line.toString());
    ++FTree.FReadStats.ContinuedLines;
    return true;
}

TGEDCOMCustomTag* TGEDCOMTree::TReader::AddLineTag(TGEDCOMCustomTag* parent, const QString& name,
                                                   QStringView value, int number)
{
    // Every tag this line makes lies inside the current record; saying so
    // spares each new tag a walk up through all its parents, which would
    // make deeply nested files quadratic.
    const TGEDCOMRecordScope scope(FRecord);
    // The value is handed on without a copy: every tag class copies what it
    // keeps into its own fields, and the line outlives the call.
    const QString text = QString::fromRawData(value.data(), value.size());
    if (!NameIs(name, "DATE")) {
        try {
            return parent->AddTag(name, text);
        } catch (const EGEDCOMException&) {
        } catch (const EGEDCOMConvertError&) {
        }
        // A value its class cannot read (a TIME without minutes, ...) must
        // not cost the whole file: it is kept as plain text and reported.
        FTree.FReadStats.ValuesNotRead << QStringLiteral("line %1: %2 %3").arg(number).arg(name, value);
        return parent->AddTag(name, text, TagClassOf<TGEDCOMTag>());
    }
    // Read the date here rather than inside AddTag, so that it is known
    // whether the date fields keep all of it; when they do not, what the
    // file said is kept for whoever needs it (the import keeps it in the
    // person's note).
    TGEDCOMCustomTag* tag = parent->AddTag(name, QString());
    if (auto* date = dynamic_cast<TGEDCOMCustomDate*>(tag)) {
        if (ReadFileDate(*date, value) != TFileDateReading::Kept) {
            FTree.FDatesAsWritten.insert(date, value.toString());
            ++FTree.FReadStats.DatesNotKept;
        }
    } else if (tag) {
        tag->SetStringValue(text);
    }
    return tag;
}

void TGEDCOMTree::TReader::Line(QStringView line, int number)
{
    TGEDCOMReadStats& stats = FTree.FReadStats;
    QStringView s = line;
    qsizetype blanks = 0;
    while (blanks < s.size() && (s[blanks].unicode() == ' ' || s[blanks].unicode() == '\t'))
        ++blanks;
    s = s.mid(blanks);
    if (s.isEmpty())
        return;
    if (FStopped) {
        ++stats.DroppedLines;
        return;
    }
    if (!IsDigit(s[0])) {
        if (ContinueText(line))
            return;
        throw EGEDCOMException(QStringLiteral("Syntax error in line %1.\r").arg(number) + NotANumberMessage(s));
    }

    int level = 0;
    s = TakeLeadingNumber(s, false, 0, level);
    s = SkipSpaceChars(s);
    QString xref;
    s = TakeXRef(s, true, QString(), xref);
    s = SkipSpaceChars(s);
    qsizetype wordEnd = 0;
    while (wordEnd < s.size() && s[wordEnd].unicode() != ' ')
        ++wordEnd;
    const QStringView word = s.left(wordEnd);
    s = s.mid(wordEnd);
    const QString& tagName = TagName(word);
    const QStringView value = SkipSpaceChars(s, 1);

    if (level == 0) {
        FPrevious = nullptr;
        std::unique_ptr<TGEDCOMRecord> record;
        if (NameIs(tagName, "HEAD")) {
            FRecord = FTree.FHeader.get();
            stats.HeaderFound = true;
        } else if (NameIs(tagName, "TRLR")) {
            FRecord = nullptr;
            FStopped = true;
            return;
        } else if (NameIs(tagName, "INDI")) {
            record = std::make_unique<TGEDCOMIndividualRecord>(&FTree, &FTree);
        } else if (NameIs(tagName, "FAM")) {
            record = std::make_unique<TGEDCOMFamilyRecord>(&FTree, &FTree);
        } else if (NameIs(tagName, "NOTE")) {
            record = std::make_unique<TGEDCOMNoteRecord>(&FTree, &FTree);
        } else if (NameIs(tagName, "SOUR")) {
            record = std::make_unique<TGEDCOMSourceRecord>(&FTree, &FTree);
        } else if (NameIs(tagName, "OBJE")) {
            record = std::make_unique<TGEDCOMMultimediaRecord>(&FTree, &FTree);
        } else if (NameIs(tagName, "REPO")) {
            record = std::make_unique<TGEDCOMRepositoryRecord>(&FTree, &FTree);
        } else if (NameIs(tagName, "SUBN")) {
            record = std::make_unique<TGEDCOMSubmissionRecord>(&FTree, &FTree);
        } else if (NameIs(tagName, "SUBM")) {
            record = std::make_unique<TGEDCOMSubmitterRecord>(&FTree, &FTree);
        } else {
            // An unknown record type: it and everything below it is dropped.
            FRecord = nullptr;
            ++stats.DroppedRecords;
            ++stats.DroppedLines;
            return;
        }
        if (record) {
            record->SetName(tagName);
            // A note record's text starts on its own line.
            if (NameIs(tagName, "NOTE"))
                record->SetStringValue(value.toString());
            FRecord = FTree.AddRecord(std::move(record));
        }
        if (!xref.isEmpty())
            FRecord->SetXRef(xref);
        return;
    }

    if (!FRecord) {
        ++stats.DroppedLines;
        return;
    }
    TGEDCOMCustomTag* parent = FRecord;
    if (level > 1 && FPrevious) {
        parent = FPrevious;
        while (parent->Level() >= level) {
            TGEDCOMCustomTag* up = parent->Parent() ? parent->Parent()->AsTag() : nullptr;
            if (!up)
                break;
            parent = up;
        }
    }
    FPrevious = AddLineTag(parent, tagName, value, number);
}

void TGEDCOMTree::LoadFromStream(const QStringList& lines)
{
    Clear();
    TGEDCOMTagArena::TScope arena(FArena.get());
    TReader reader(*this);
    int number = 0;
    for (const QString& line : lines) {
        ++number;
        FReadStats.Lines = number;
        reader.Line(line, number);
    }
}

void TGEDCOMTree::LoadFromText(QStringView text)
{
    Clear();
    // Roughly one record in ten lines; spares the index its rehashing.
    FXRefIndex.Reserve(static_cast<int>(std::min<qsizetype>(text.size() / 200, 1 << 22)));
    TGEDCOMTagArena::TScope arena(FArena.get());
    TReader reader(*this);
    const char16_t* p = text.utf16();
    const qsizetype n = text.size();
    qsizetype i = 0;
    int number = 0;
    while (i < n) {
        qsizetype j = i;
        while (j < n && p[j] != u'\r' && p[j] != u'\n')
            ++j;
        ++number;
        FReadStats.Lines = number;
        reader.Line(text.mid(i, j - i), number);
        if (j < n)
            j += (p[j] == u'\r' && j + 1 < n && p[j + 1] == u'\n') ? 2 : 1;
        i = j;
    }
}

void TGEDCOMTree::LoadFromBytes(QByteArrayView bytes, TGEDCOMEncoding encoding)
{
    Clear();
    FXRefIndex.Reserve(static_cast<int>(std::min<qsizetype>(bytes.size() / 100, 1 << 22)));
    TGEDCOMTagArena::TScope arena(FArena.get());
    TReader reader(*this);
    ForEachGEDCOMLine(bytes, encoding, [&](QStringView line, int number) {
        FReadStats.Lines = number;
        reader.Line(line, number);
    });
}
