// Tree store figures on a generated tree of 100,000 persons and 45,000
// couples: writing it in batch mode, relation queries, and the name search.
// Prints figures; asserts nothing.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cstdio>

#include "store/TreeDataBase.h"

namespace {

// First names are picked with rng.bounded(10) and surnames with rng.bounded(8), so these pools
// must keep exactly 10 and 8 entries. Surnames hold non-ASCII letters and go through
// QString::fromUtf8, while first names are plain ASCII read as Latin-1.
const char* const kFirst[] = {"Anna", "Bert", "Clara", "David", "Emma", "Franz", "Greta", "Hans", "Ida", "Jakob"};
const char* const kLast[] = {"Müller", "Schmidt", "Dubois", "García", "Rossi", "Novak", "Smith", "Jansen"};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The default is 100000 persons, and couples are 45 % of them: for example, 100000 persons
    // give 45000 couples.
    const int persons = argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 100000;
    const int couples = persons * 45 / 100;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.db"));
    // A fixed seed makes every run build the same tree and query the same ids, so figures from
    // different runs compare.
    QRandomGenerator rng(1);

    TTreeDataBase db;
    db.OpenDB(path);
    QElapsedTimer t;
    t.start();
    {
        // Every write below runs inside one batch, which is committed at the end of the block.
        TTreeDataBase::TBatch batch(db);
        for (int i = 1; i <= persons; ++i) {
            // Odd loop indices pass 1 and even ones pass 0, and the same value is stored as
            // GENDER.
            const int id = db.AddPerson(i % 2);
            db.SetPersonString(id, QStringLiteral("FIRSTNAME"), QLatin1String(kFirst[rng.bounded(10)]));
            db.SetPersonString(id, QStringLiteral("MIDDLENAME"), QString());
            db.SetPersonString(id, QStringLiteral("SURNAME"), QString::fromUtf8(kLast[rng.bounded(8)]));
            db.SetPersonString(id, QStringLiteral("MARRYNAME"), QString());
            db.SetPersonInteger(id, QStringLiteral("GENDER"), i % 2);
            db.SetPersonString(id, QStringLiteral("BIRTHDATE"), QStringLiteral("12 MAR 1850"));
            db.SetPersonString(id, QStringLiteral("BIRTHPLACE"), QStringLiteral("Hamburg"));
            db.SetPersonBoolean(id, QStringLiteral("ALIVE"), false);
            db.SetPersonString(id, QStringLiteral("DEATHDATE"), QStringLiteral("ABT 1910"));
            db.SetPersonString(id, QStringLiteral("DEATHPLACE"), QStringLiteral("Bremen"));
            // Only persons after the third get parents. bounded(i - 1) + 1 lies in 1..i-1, so a
            // parent is always an earlier id: for example, i = 10 gives 1..9.
            db.SetPersonInteger(id, QStringLiteral("PARENT1"), i > 3 ? static_cast<int>(rng.bounded(i - 1)) + 1 : 0);
            db.SetPersonInteger(id, QStringLiteral("PARENT2"), i > 3 ? static_cast<int>(rng.bounded(i - 1)) + 1 : 0);
        }
        for (int i = 1; i <= couples; ++i) {
            // Both partners are drawn independently from 1..persons.
            const int id = db.AddCouple(static_cast<int>(rng.bounded(persons)) + 1,
                                        static_cast<int>(rng.bounded(persons)) + 1);
            db.SetCoupleInteger(id, QStringLiteral("RELATIONSHIP"), 2);
            db.SetCoupleString(id, QStringLiteral("MARRIEDDATE"), QStringLiteral("5 JUN 1875"));
            db.SetCoupleString(id, QStringLiteral("MARRIEDPLACE"), QStringLiteral("Lübeck"));
            db.SetCoupleString(id, QStringLiteral("DIVORCEDDATE"), QString());
            // PARTNER1 is read back and written unchanged, so each couple costs one read on top of
            // its five writes.
            db.SetCoupleInteger(id, QStringLiteral("PARTNER1"), db.GetCoupleInteger(id, QStringLiteral("PARTNER1"), 0));
        }
        batch.Commit();
    }
    // The measured time covers the commit and the end of the batch's scope, not the additions
    // alone.
    const double writeSeconds = t.nsecsElapsed() / 1e9;
    std::printf("batch write: %d persons (AddPerson + 12 writes), %d couples (AddCouple + 5): %.2f s\n", persons,
                couples, writeSeconds);

    const int calls = 200000;
    TIDList list;
    qint64 found = 0;
    t.restart();
    for (int i = 0; i < calls; ++i) {
        // Ids are drawn over the whole person range. The size of each answer is summed into found,
        // so every result is counted in the printed total.
        db.GetChilds(static_cast<int>(rng.bounded(persons)) + 1, list);
        found += list.size();
    }
    // The elapsed nanoseconds divided by 1e3 and then by the call count give microseconds per
    // call.
    std::printf("GetChilds: %.2f us per call (%lld children found)\n", t.nsecsElapsed() / 1e3 / calls,
                static_cast<long long>(found));
    found = 0;
    t.restart();
    for (int i = 0; i < calls; ++i) {
        db.GetPartners(static_cast<int>(rng.bounded(persons)) + 1, list);
        found += list.size();
    }
    std::printf("GetPartners: %.2f us per call (%lld partners found)\n", t.nsecsElapsed() / 1e3 / calls,
                static_cast<long long>(found));

    const int searches = 20;
    t.restart();
    for (int i = 0; i < searches; ++i) {
        list.clear();
        // The lower-case, non-ASCII text is meant to hit surnames such as Müller. The printed
        // match count is the list size after the last search.
        db.SearchPerson(QStringLiteral("müll"), list);
    }
    std::printf("SearchPerson over %d persons: %.1f ms per search (%lld matches)\n", persons,
                t.nsecsElapsed() / 1e6 / searches, static_cast<long long>(list.size()));
    t.restart();
    for (int i = 0; i < searches; ++i) {
        list.clear();
        db.SearchPerson(QStringLiteral("anna"), list);
    }
    std::printf("SearchPerson (ASCII text) over %d persons: %.1f ms per search (%lld matches)\n", persons,
                t.nsecsElapsed() / 1e6 / searches, static_cast<long long>(list.size()));
    t.restart();
    for (int i = 0; i < searches; ++i) {
        list.clear();
        // With empty text, the figure is what the print calls the scan alone, the baseline for the
        // two searches above.
        db.SearchPerson(QString(), list);
    }
    std::printf("SearchPerson (empty text, scan alone): %.1f ms per search\n", t.nsecsElapsed() / 1e6 / searches);
    return 0;
}
