#include "gedcom/ImportThread.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <exception>
#include <memory>
#include <thread>
#include <unordered_map>
#include <vector>

#include "gedcom/GedCom551.h"
#include "gedcom/GedComEncoding.h"
#include "store/Sqlite.h"
#include "store/TreeDataBase.h"
#include "store/TreeUtils.h"

namespace {

const QString kPartSuffix = QStringLiteral(".part");

/// Text with leading and trailing spaces and control characters removed.
QString TrimBlanks(const QString& text)
{
    qsizetype b = 0, e = text.size();
    while (b < e && text[b].unicode() <= ' ')
        ++b;
    while (e > b && text[e - 1].unicode() <= ' ')
        --e;
    return text.mid(b, e - b);
}

QString Spaced(QString text)
{
    return text.replace(QLatin1Char('_'), QLatin1Char(' '));
}

/// The attributes that go into a person's note, with their fixed labels.
QString AttributeLabel(const QString& tag)
{
    static const QHash<QString, QString> labels = {
        {QStringLiteral("OCCU"), QStringLiteral("Occupation: ")},
        {QStringLiteral("CAST"), QStringLiteral("Caste: ")},
        {QStringLiteral("EDUC"), QStringLiteral("Education: ")},
        {QStringLiteral("IDNO"), QStringLiteral("ID-Number: ")},
        {QStringLiteral("NATI"), QStringLiteral("Nationality: ")},
        {QStringLiteral("PROP"), QStringLiteral("Possessions: ")},
        {QStringLiteral("RELI"), QStringLiteral("Religion: ")},
        {QStringLiteral("RESI"), QStringLiteral("Residence: ")},
        {QStringLiteral("SSN"), QStringLiteral("SSN: ")},
        {QStringLiteral("TITL"), QStringLiteral("Title: ")},
    };
    return labels.value(tag);
}

/// The label of the note line that keeps a date as the file wrote it.
QString DateNoteLabel(const QString& eventTag)
{
    static const QHash<QString, QString> labels = {
        {QStringLiteral("BIRT"), QStringLiteral("Birth date in the file: ")},
        {QStringLiteral("DEAT"), QStringLiteral("Death date in the file: ")},
        {QStringLiteral("ENGA"), QStringLiteral("Engagement date in the file: ")},
        {QStringLiteral("MARB"), QStringLiteral("Marriage banns date in the file: ")},
        {QStringLiteral("MARC"), QStringLiteral("Marriage contract date in the file: ")},
        {QStringLiteral("MARR"), QStringLiteral("Marriage date in the file: ")},
        {QStringLiteral("ANUL"), QStringLiteral("Annulment date in the file: ")},
        {QStringLiteral("DIV"), QStringLiteral("Divorce date in the file: ")},
        {QStringLiteral("DIVF"), QStringLiteral("Divorce filing date in the file: ")},
    };
    return labels.value(eventTag, QStringLiteral("Date in the file: "));
}

/// The first non-empty _MARNM of a personal name. Files put it directly
/// below NAME ("2 _MARNM") or one level deeper below one of NAME's lines
/// ("2 NOTE ..." / "3 _MARNM"); both are read, in file order.
QString MarriedName(const TGEDCOMCustomTag* name)
{
    const QString marnm = QStringLiteral("_MARNM");
    for (int i = 0; i < name->Count(); ++i) {
        const TGEDCOMCustomTag* sub = name->Tags(i);
        if (sub->Name() == marnm) {
            const QString v = sub->StringValue();
            if (!v.isEmpty())
                return v;
            continue;
        }
        for (int k = 0; k < sub->Count(); ++k) {
            const TGEDCOMCustomTag* deeper = sub->Tags(k);
            if (deeper->Name() == marnm) {
                const QString v = deeper->StringValue();
                if (!v.isEmpty())
                    return v;
            }
        }
    }
    return QString();
}

/// The text of `tag` with its continuation lines: a CONC line joins the
/// line before it without a break, a CONT line starts a new one. With
/// `otherLines`, every other sub-tag's value is a line of its own as well
/// (a note's custom sub-tags carry text too).
QString ContinuedText(const TGEDCOMCustomTag* tag, bool otherLines)
{
    QString text = tag->StringValue();
    for (int i = 0; i < tag->Count(); ++i) {
        const TGEDCOMCustomTag* sub = tag->Tags(i);
        if (sub->Name() == QLatin1String("CONC"))
            text += sub->StringValue();
        else if (sub->Name() == QLatin1String("CONT") || otherLines)
            text += QLatin1Char('\n') + sub->StringValue();
    }
    return text;
}

/// The place of an event, continued lines joined; a place is one line.
QString PlaceText(const TGEDCOMEventDetail* detail)
{
    const TGEDCOMCustomTag* place = detail->FindTag(QStringLiteral("PLAC"), 0);
    return place ? ContinuedText(place, false).replace(QLatin1Char('\n'), QLatin1Char(' ')) : QString();
}

/// What a failure says to whoever started the import.
QString FailureText(const std::exception& e)
{
    if (dynamic_cast<const std::bad_alloc*>(&e))
        return QStringLiteral("There is not enough memory to import this file.");
    // The reader's messages break their line with a lone CR.
    return QString::fromUtf8(e.what()).replace(QLatin1Char('\r'), QLatin1Char(' '));
}

} // namespace

// ---------------------------------------------------------------------------

int ImportProgressPercent(int currentPos, int count)
{
    if (count <= 0)
        return 0;
    // Exact rational rounding: currentPos × 100 / (2 × count), halves to even.
    const qint64 n = static_cast<qint64>(currentPos) * 100;
    const qint64 d = static_cast<qint64>(count) * 2;
    qint64 q = n / d;
    const qint64 r2 = (n % d) * 2;
    if (r2 > d || (r2 == d && (q % 2) != 0))
        ++q;
    return static_cast<int>(q);
}

QString ImportProgressText(int currentPos, int count)
{
    return QString::number(ImportProgressPercent(currentPos, count)) + QStringLiteral(" %");
}

// ---------------------------------------------------------------------------
// The GEDCOM conversion

class TImportJob::TConversion
{
public:
    TConversion(TImportJob& job, TGEDCOMTree& tree, TTreeDataBase& db);

    /// Both passes; false when cancelled.
    bool Run();
    /// Records that are neither individuals nor families.
    int OtherRecords() const { return FOtherRecords; }

private:
    bool Cancelled() const { return FJob.IsCancelled && FJob.IsCancelled(); }
    void Progress(int currentPos, int count);
    void ImportPerson(TGEDCOMIndividualRecord* record);
    void ImportFamily(int index, TGEDCOMFamilyRecord* family);
    int PersonID(const TGEDCOMPointer* pointer) const;
    /// The date text for a field; a date the field cannot hold completely is
    /// also written, as the file had it, to `noteLines`.
    QString DateText(TGEDCOMEventDetail* detail, const QString& eventTag, QString& noteLines);
    /// Adds the note line of a date the fields do not hold as the file wrote it, and counts it.
    void KeepDateAsWritten(const QString& asWritten, const QString& eventTag, QString& noteLines);
    void AppendToNote(int personID, const QString& lines);

    TImportJob& FJob;
    TGEDCOMTree& FTree;
    TTreeDataBase& FDb;
    /// XRefs compared without regard to case, looked up by view.
    std::unordered_map<QString, int, TGEDCOMXRefHash, TGEDCOMXRefEqual> FXRefMap; ///< XRef of an individual → person ID

    /// Works out, before the first pass, which parents the families will
    /// give each individual, so that they go into the person's row at once
    /// instead of one update per child in the second pass. Persons of a new
    /// file get the IDs 1, 2, 3, ... in file order; should an ID come out
    /// otherwise, the second pass sets the parents as usual.
    void PlanParents();
    int FFirstID = 0;                              ///< the ID the plan gives the first individual; 0: no plan
    std::vector<std::pair<int, int>> FPlannedParents; ///< by individual, in file order
    struct TFamilyPlan
    {
        int Husband = 0, Wife = 0, LinkedChildren = 0;
    };
    std::vector<TFamilyPlan> FFamilyPlans;         ///< by record position (families only)
    int FIndividual = 0;                           ///< individuals imported so far
    bool FPlanHolds = false;
    int FLastPercent = -1;

    enum class TKind : std::uint8_t { Other, Individual, Family };
    std::vector<TKind> FKinds; ///< by record position
    int FOtherRecords = 0;
};

TImportJob::TConversion::TConversion(TImportJob& job, TGEDCOMTree& tree, TTreeDataBase& db)
    : FJob(job)
    , FTree(tree)
    , FDb(db)
{
    // The class of each record, found once for all passes.
    FKinds.resize(static_cast<size_t>(tree.Count()));
    for (int i = 0; i < tree.Count(); ++i) {
        const TGEDCOMRecord* r = tree.Records(i);
        if (dynamic_cast<const TGEDCOMIndividualRecord*>(r))
            FKinds[static_cast<size_t>(i)] = TKind::Individual;
        else if (dynamic_cast<const TGEDCOMFamilyRecord*>(r))
            FKinds[static_cast<size_t>(i)] = TKind::Family;
        else
            ++FOtherRecords;
    }
}

void TImportJob::TConversion::PlanParents()
{
    FPlanHolds = false;
    if (FDb.GetPersonCount() != 0)
        return;
    FFirstID = 1;
    const int count = FTree.Count();
    int individuals = 0;
    FXRefMap.reserve(FKinds.size());
    for (int i = 0; i < count; ++i) {
        if (FKinds[static_cast<size_t>(i)] == TKind::Individual) {
            const QString xref = FTree.Records(i)->XRef();
            if (!xref.isEmpty())
                FXRefMap.insert_or_assign(xref, FFirstID + individuals);
            ++individuals;
        }
    }
    FPlannedParents.assign(static_cast<size_t>(individuals), {0, 0});
    FFamilyPlans.assign(FKinds.size(), TFamilyPlan());
    for (int i = 0; i < count; ++i) {
        if (FKinds[static_cast<size_t>(i)] != TKind::Family)
            continue;
        auto* family = static_cast<TGEDCOMFamilyRecord*>(FTree.Records(i));
        TFamilyPlan& plan = FFamilyPlans[static_cast<size_t>(i)];
        plan.Husband = PersonID(family->Husband());
        plan.Wife = PersonID(family->Wife());
        for (int k = 0; k < family->Children().Count(); ++k) {
            const int child = PersonID(family->ChildrenItem(k));
            if (child != 0) {
                FPlannedParents[static_cast<size_t>(child - FFirstID)] = {plan.Husband, plan.Wife};
                ++plan.LinkedChildren;
            }
        }
    }
    FPlanHolds = true;
}

void TImportJob::TConversion::Progress(int currentPos, int count)
{
    // One call per record of each pass would mean hundreds of thousands of
    // round trips into the main thread for a large file; the panel only
    // shows a change when the percentage changes.
    const int percent = ImportProgressPercent(currentPos, count);
    if (percent == FLastPercent && currentPos != 2 * count)
        return;
    FLastPercent = percent;
    if (FJob.OnProgress)
        FJob.OnProgress(currentPos, count);
}

bool TImportJob::TConversion::Run()
{
    const int count = FTree.Count();
    PlanParents();
    for (int i = 0; i < count; ++i) {
        if (Cancelled())
            return false;
        Progress(i + 1, count);
        if (FKinds[static_cast<size_t>(i)] == TKind::Individual)
            ImportPerson(static_cast<TGEDCOMIndividualRecord*>(FTree.Records(i)));
    }
    for (int i = 0; i < count; ++i) {
        if (Cancelled())
            return false;
        Progress(count + i + 1, count);
        if (FKinds[static_cast<size_t>(i)] == TKind::Family)
            ImportFamily(i, static_cast<TGEDCOMFamilyRecord*>(FTree.Records(i)));
    }
    return !Cancelled();
}

QString TImportJob::TConversion::DateText(TGEDCOMEventDetail* detail, const QString& eventTag, QString& noteLines)
{
    TGEDCOMDateValue* date = detail->Date();
    const QString asWritten = FTree.DateAsWritten(date);
    if (!asWritten.isEmpty())
        KeepDateAsWritten(asWritten, eventTag, noteLines);
    return date->StringValue();
}

void TImportJob::TConversion::KeepDateAsWritten(const QString& asWritten, const QString& eventTag,
                                                 QString& noteLines)
{
    // The reader stored what it could; the note keeps the file's own words,
    // also for a date stored in its standard form, so that nothing the user
    // typed is lost. The summary tells the two kinds apart.
    noteLines += DateNoteLabel(eventTag) + asWritten.trimmed() + QLatin1Char('\n');
    if (ReadFileDate(asWritten) == TFileDateReading::Normalised)
        ++FJob.FSummary.DatesNormalised;
    else
        ++FJob.FSummary.DatesKeptInNotes;
}

void TImportJob::TConversion::ImportPerson(TGEDCOMIndividualRecord* record)
{
    TTreeDataBase::TPersonRow row;
    row.Gender = record->Sex() == svFemale ? 1 : 0;

    if (record->PersonalNames().Count() > 0) {
        const TGEDCOMPersonalName* name = record->PersonalNamesItem(0);
        const QString given = TrimBlanks(name->FirstPart());
        const qsizetype space = given.indexOf(QLatin1Char(' '));
        row.FirstName = Spaced(space < 0 ? given : given.left(space));
        row.MiddleName = Spaced(space < 0 ? QString() : given.mid(space + 1));
        row.Surname = Spaced(name->Surname());
        const QString married = MarriedName(name);
        if (!married.isEmpty())
            row.MarryName = Spaced(married);
    }

    QString dateLines;
    bool birth = false, death = false;
    const TGEDCOMTagList& events = record->IndividualEvents();
    for (int i = 0; i < events.Count() && !(birth && death); ++i) {
        TGEDCOMIndividualEvent* event = record->IndividualEventsItem(i);
        const QString& tag = event->Name();
        if (!birth && tag == QLatin1String("BIRT")) {
            birth = true;
            row.BirthDate = DateText(event->Detail(), tag, dateLines);
            row.BirthPlace = PlaceText(event->Detail());
        } else if (!death && tag == QLatin1String("DEAT")) {
            death = true;
            row.DeathDate = DateText(event->Detail(), tag, dateLines);
            row.DeathPlace = PlaceText(event->Detail());
        }
    }
    row.Alive = !death;

    QString note;
    const TGEDCOMTagList& attributes = record->IndividualAttributes();
    for (int i = 0; i < attributes.Count(); ++i) {
        const TGEDCOMIndividualAttribute* attribute = record->IndividualAttributesItem(i);
        const QString label = AttributeLabel(attribute->Name());
        if (!label.isEmpty())
            note += label + ContinuedText(attribute, false) + QLatin1Char('\n');
    }
    for (int i = 0; i < record->NotesCount(); ++i) {
        const TGEDCOMNotes* item = record->NotesItem(i);
        // A pointer brings the text of the note record; one that names no
        // note record keeps what the file said.
        const auto* shared = item->IsPointer() ? dynamic_cast<const TGEDCOMNoteRecord*>(item->Value()) : nullptr;
        if (shared)
            note += ContinuedText(shared, false) + QLatin1Char('\n');
        else
            note += ContinuedText(item, true) + QLatin1Char('\n');
    }
    note += dateLines;
    if (!note.isEmpty())
        row.Note = note;

    const int planned = FFirstID + FIndividual;
    if (FPlanHolds) {
        row.Parent1 = FPlannedParents[static_cast<size_t>(FIndividual)].first;
        row.Parent2 = FPlannedParents[static_cast<size_t>(FIndividual)].second;
    }
    ++FIndividual;
    const int id = FDb.AddPersonRow(row);
    ++FJob.FSummary.Persons;
    if (FPlanHolds && id == planned)
        return;
    // Without a plan (or when it failed) the map gets the real IDs; a later
    // individual with the same XRef takes it over.
    FPlanHolds = false;
    const QString xref = record->XRef();
    if (!xref.isEmpty())
        FXRefMap.insert_or_assign(xref, id);
}

int TImportJob::TConversion::PersonID(const TGEDCOMPointer* pointer) const
{
    // The pointer's text is "@XRef@"; look up what lies between.
    const QString text = pointer->StringValue();
    QStringView xref(text);
    if (xref.startsWith(QLatin1Char('@')))
        xref = xref.sliced(1);
    if (xref.endsWith(QLatin1Char('@')))
        xref.chop(1);
    if (xref.isEmpty())
        return 0;
    const auto it = FXRefMap.find(xref);
    return it == FXRefMap.end() ? 0 : it->second;
}

void TImportJob::TConversion::AppendToNote(int personID, const QString& lines)
{
    FDb.SetPersonNote(personID, FDb.GetPersonNote(personID) + lines);
}

void TImportJob::TConversion::ImportFamily(int index, TGEDCOMFamilyRecord* family)
{
    // With the plan in force its lookups stand; otherwise look up now.
    const TFamilyPlan* plan = FPlanHolds ? &FFamilyPlans[static_cast<size_t>(index)] : nullptr;
    const int husband = plan ? plan->Husband : PersonID(family->Husband());
    const int wife = plan ? plan->Wife : PersonID(family->Wife());

    if (husband != 0 && wife != 0) {
        TTreeDataBase::TCoupleRow row;
        row.Partner1 = husband;
        row.Partner2 = wife;
        int relationship = 0;
        TGEDCOMFamilyEvent* engagement = nullptr;
        TGEDCOMFamilyEvent* marriage = nullptr;
        TGEDCOMFamilyEvent* divorce = nullptr;
        const TGEDCOMTagList& events = family->FamilyEvents();
        for (int i = 0; i < events.Count(); ++i) {
            TGEDCOMFamilyEvent* event = family->FamilyEventsItem(i);
            const QString& tag = event->Name();
            if (!engagement
                && (tag == QLatin1String("ENGA") || tag == QLatin1String("MARB") || tag == QLatin1String("MARC")))
                engagement = event;
            else if (!marriage && tag == QLatin1String("MARR"))
                marriage = event;
            else if (!divorce
                     && (tag == QLatin1String("ANUL") || tag == QLatin1String("DIV") || tag == QLatin1String("DIVF")))
                divorce = event;
        }
        QString dateLines;
        if (TGEDCOMFamilyEvent* wedding = marriage ? marriage : engagement) {
            row.MarriedDate = DateText(wedding->Detail(), wedding->Name(), dateLines);
            row.MarriedPlace = PlaceText(wedding->Detail());
            relationship = marriage ? 2 : 1;
        }
        if (divorce) {
            row.DivorcedDate = DateText(divorce->Detail(), divorce->Name(), dateLines);
            relationship = 3;
        }
        row.Relationship = relationship;
        FDb.AddCoupleRow(row);
        ++FJob.FSummary.Couples;
        if (!dateLines.isEmpty()) {
            AppendToNote(husband, dateLines);
            if (wife != husband)
                AppendToNote(wife, dateLines);
        }
    }

    if (plan) {
        // The children's rows got these parents when they were written.
        FJob.FSummary.ParentLinks += plan->LinkedChildren;
        return;
    }
    const TGEDCOMTagList& children = family->Children();
    for (int i = 0; i < children.Count(); ++i) {
        const int child = PersonID(family->ChildrenItem(i));
        if (child == 0)
            continue;
        FDb.SetPersonParents(child, husband, wife);
        ++FJob.FSummary.ParentLinks;
    }
}

// ---------------------------------------------------------------------------
// TImportJob

TImportJob::TImportJob(const QString& importFileName, const QString& dataFolder)
    : FImportFileName(importFileName)
    , FDataFolder(dataFolder)
{
}

QString TImportJob::NewTreeName() const
{
    const QDir dir(FDataFolder);
    for (;;) {
        const QString name = TreeUtils::RandomDigits(8);
        const QString db = dir.filePath(name + QStringLiteral(".db"));
        if (!QFileInfo::exists(db) && !QFileInfo::exists(db + kPartSuffix))
            return name;
    }
}

void TImportJob::RemoveStaleParts() const
{
    const QDir dir(FDataFolder);
    const QDateTime hourAgo = QDateTime::currentDateTimeUtc().addSecs(-3600);
    for (const QFileInfo& file : dir.entryInfoList({QStringLiteral("*.db.part")}, QDir::Files)) {
        // A running import holds its file locked; an old unlocked one is a
        // leftover.
        if (file.lastModified().toUTC() < hourAgo
            && TreeUtils::ProbeTreeFile(file.filePath()) != TreeUtils::TTreeFileState::Busy)
            RemovePartial(file.filePath());
    }
}

void TImportJob::RemovePartial(const QString& partPath)
{
    // The rollback journal of an interrupted transaction goes with it.
    QFile::remove(partPath + QStringLiteral("-journal"));
    QFile::remove(partPath);
}

TImportResult TImportJob::Run()
{
    FSummary = TImportSummary();
    FErrorText.clear();
    QString partPath;
    try {
        if (FDataFolder.isEmpty() || !QFileInfo(FDataFolder).isDir())
            throw std::runtime_error("The data folder does not exist.");
        RemoveStaleParts();
        const QString name = NewTreeName();
        const QString finalPath = QDir(FDataFolder).filePath(name + QStringLiteral(".db"));
        partPath = finalPath + kPartSuffix;

        const QString suffix = QStringLiteral(".") + QFileInfo(FImportFileName).suffix();
        TImportResult result;
        if (suffix.compare(QLatin1String(".ged"), Qt::CaseInsensitive) == 0) {
            result = ImportGedCom(partPath);
        } else if (suffix.compare(QLatin1String(".vlra"), Qt::CaseInsensitive) == 0) {
            result = CopyTreeFile(partPath);
        } else {
            FErrorText = QStringLiteral("Only GEDCOM files (.ged) and tree files (.vlra) can be imported.");
            return TImportResult::Failure;
        }
        if (result != TImportResult::Success) {
            RemovePartial(partPath);
            return result;
        }
        // The tree becomes visible only now, complete. Should another
        // import have taken the name meanwhile, draw a new one.
        QString target = finalPath;
        while (!QFile::rename(partPath, target)) {
            if (!QFileInfo::exists(target))
                throw std::runtime_error("The new tree file cannot be renamed.");
            target = QDir(FDataFolder).filePath(NewTreeName() + QStringLiteral(".db"));
        }
        FSummary.FileName = target;
        return TImportResult::Success;
    } catch (const std::exception& e) {
        FErrorText = FailureText(e);
    } catch (...) {
        FErrorText = QStringLiteral("The import failed for an unknown reason.");
    }
    if (!partPath.isEmpty())
        RemovePartial(partPath);
    return TImportResult::Failure;
}

TImportResult TImportJob::CopyTreeFile(const QString& partPath)
{
    if (!QFile::copy(FImportFileName, partPath)) {
        FErrorText = QStringLiteral("The file cannot be copied into the data folder.");
        return TImportResult::Failure;
    }
    if (!TreeUtils::IsTreeFile(partPath)) {
        FErrorText = QStringLiteral("This is not a family tree file.");
        return TImportResult::Failure;
    }
    FSummary.TreeName = TreeUtils::ReadTreeName(partPath);
    FSummary.Persons = TreeUtils::TreePersonCount(partPath);
    TSqliteConnection db;
    TSqliteOpenOptions options;
    options.Create = false;
    options.Exclusive = true;
    db.Open(partPath, options);
    // A file from someone else keeps none of the objects that would run
    // its maker's expressions on our writes; the store would refuse it.
    FSummary.SchemaObjectsRemoved = TreeUtils::DropForeignSchemaObjects(db);
    // The copy must be on the disk before it gets its visible name.
    db.Exec(QStringLiteral("PRAGMA synchronous=FULL"));
    TSqliteStatement& q = db.Cached(QStringLiteral("PRAGMA user_version"));
    const int version = q.Step() ? q.Int(0) : 0;
    q.Reset();
    db.Exec(QStringLiteral("PRAGMA user_version=%1").arg(version));
    db.Close();
    return TImportResult::Success;
}

TImportResult TImportJob::ImportGedCom(const QString& partPath)
{
    auto tree = std::make_unique<TGEDCOMTree>();
    {
        QByteArray bytes;
        TGEDCOMEncoding encoding;
        if (!ReadGEDCOMBytes(FImportFileName, bytes, encoding)) {
            FErrorText = QStringLiteral("The file cannot be read.");
            return TImportResult::Failure;
        }
        FSummary.Encoding = GEDCOMEncodingName(encoding);
        try {
            tree->LoadFromBytes(bytes, encoding);
        } catch (const std::exception& e) {
            FErrorText = FailureText(e);
            return TImportResult::Failure;
        }
    } // the file's bytes are freed here; the document holds everything now

    const TGEDCOMReadStats& stats = tree->ReadStats();
    // An empty file, or one of another kind that happens to have no line
    // the reader rejects, must not become an empty tree.
    if (!stats.HeaderFound) {
        FErrorText = QStringLiteral("This is not a GEDCOM file: it has no header record (0 HEAD).");
        return TImportResult::Failure;
    }
    FSummary.LinesDropped = stats.DroppedLines;
    FSummary.FieldsNotRead = stats.ValuesNotRead;

    // Nothing needs to wait for the disk while the file is private; it is
    // made durable once, before it gets its visible name.
    TTreeDataBase db;
    db.OpenUnsyncedDB(partPath);
    bool done = false;
    {
        // The file is private until it is renamed, so one transaction can
        // hold all of it.
        TTreeDataBase::TBatch batch(db);
        // Named after the file: the header's product name names the program
        // that wrote it, the same for every tree that program exports.
        FSummary.TreeName = QFileInfo(FImportFileName).completeBaseName();
        db.SetSettingString(QStringLiteral("TreeName"), FSummary.TreeName);

        TConversion conversion(*this, *tree, db);
        FSummary.OtherRecordsSkipped = stats.DroppedRecords + conversion.OtherRecords();
        done = conversion.Run();
        if (done) {
            // Freeing a large document takes a while; it runs beside the
            // commit, the index building and the wait for the disk.
            const int count = tree->Count();
            std::jthread freeing([document = tree.release()] { delete document; });
            batch.Commit();
            db.SyncDB();
            if (OnProgress)
                OnProgress(2 * count, count);
        }
    }
    db.CloseDB();
    tree.reset();
    if (!done)
        return TImportResult::Cancelled;
    if (FinalPauseMs > 0)
        QThread::msleep(static_cast<unsigned long>(FinalPauseMs));
    return TImportResult::Success;
}

// ---------------------------------------------------------------------------
// TImportThread

TImportThread::TImportThread(QObject* parent)
    : QThread(parent)
    , FSteps(*this)
{
}

TImportThread::~TImportThread()
{
    if (isRunning())
        Cancel();
    wait();
}

bool TImportThread::Cancel()
{
    requestInterruption();
    return FSteps.WaitFor();
}

bool TImportThread::WaitUntilEnded()
{
    return FSteps.WaitFor();
}

void TImportThread::run()
{
    const QString folder = DataFolder.isEmpty() ? TreeUtils::DataDir() : DataFolder;
    TImportJob job(ImportFileName, folder);
    job.FinalPauseMs = FinalPauseMs;
    job.IsCancelled = [this] { return isInterruptionRequested(); };
    job.OnProgress = [this](int currentPos, int count) {
        GedComTreeCount = count;
        CurrentPos = currentPos;
        FSteps.Call([&] { emit Progress(currentPos, 2 * count); });
    };
    FResult = job.Run();
    FSummary = job.Summary();
    FErrorText = job.ErrorText();
    // A host's slot that throws is the host's fault; the worker still ends.
    try {
        if (FResult == TImportResult::Success)
            FSteps.Call([this] { emit Success(); });
        else if (FResult == TImportResult::Failure)
            FSteps.Call([this] { emit Failure(); });
    } catch (...) {
    }
}
