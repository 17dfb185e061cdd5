// Writes the example family tree that ships beside the program: a small,
// fictional family over four generations, with couples, a divorce and a
// second marriage, dates of several kinds, places, notes and a few painted
// portraits.
//
// Usage: velmora_make_example OUT.db

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cstdio>
#include <exception>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "store/TreeDataBase.h"

namespace {

/// How a portrait looks.
struct TLook
{
    QColor Background;
    QColor Skin;
    QColor Hair;
    QColor Clothes;
    bool LongHair = false;
    bool Beard = false;
    bool Glasses = false;
    bool Sepia = false;
};

struct TPersonRow
{
    const char* Key;
    const char* First;
    const char* Middle;
    const char* Surname;
    const char* Married;
    int Gender;
    const char* BirthDate;
    const char* BirthPlace;
    const char* DeathDate;
    const char* DeathPlace;
    const char* Mother;  // PARENT1
    const char* Father;  // PARENT2
    const char* Note;
    std::optional<TLook> Portrait;
};

struct TCoupleRow
{
    const char* A;
    const char* B;
    int Relationship; // 0 none, 1 engaged, 2 married, 3 divorced
    const char* MarriedDate;
    const char* MarriedPlace;
    const char* DivorcedDate;
};

QImage Sepia(const QImage& in)
{
    QImage out = in.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const int g = qGray(line[x]);
            line[x] = qRgb(std::min(255, g + 38), std::min(255, g + 18), std::max(0, g - 12));
        }
    }
    return out;
}

/// A painted head-and-shoulders portrait, 150 × 200.
QImage Portrait(const TLook& look)
{
    QImage img(150, 200, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient bg(QPointF(75, 70), 150);
    bg.setColorAt(0, look.Background.lighter(135));
    bg.setColorAt(1, look.Background.darker(115));
    p.fillRect(img.rect(), bg);

    // Hair behind the head for long hair.
    if (look.LongHair) {
        QPainterPath back;
        back.addRoundedRect(QRectF(37, 52, 76, 98), 34, 34);
        p.fillPath(back, look.Hair.darker(110));
    }
    // Shoulders and clothes.
    QPainterPath body;
    body.moveTo(10, 200);
    body.cubicTo(14, 150, 42, 140, 75, 140);
    body.cubicTo(108, 140, 136, 150, 140, 200);
    body.closeSubpath();
    QLinearGradient cloth(0, 140, 0, 200);
    cloth.setColorAt(0, look.Clothes.lighter(115));
    cloth.setColorAt(1, look.Clothes.darker(125));
    p.fillPath(body, cloth);
    // Collar.
    QPainterPath collar;
    collar.moveTo(60, 141);
    collar.lineTo(75, 162);
    collar.lineTo(90, 141);
    collar.closeSubpath();
    p.fillPath(collar, look.Skin.darker(104));
    // Neck.
    p.fillRect(QRectF(64, 118, 22, 26), look.Skin.darker(108));
    // Head.
    QPainterPath head;
    head.addEllipse(QRectF(45, 52, 60, 76));
    QRadialGradient face(QPointF(68, 82), 48);
    face.setColorAt(0, look.Skin.lighter(108));
    face.setColorAt(1, look.Skin.darker(108));
    p.fillPath(head, face);
    // Ears.
    p.setBrush(look.Skin.darker(106));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(40, 84, 10, 16));
    p.drawEllipse(QRectF(100, 84, 10, 16));
    // Hair on top.
    QPainterPath hair;
    hair.moveTo(44, 90);
    hair.cubicTo(38, 52, 62, 42, 78, 44);
    hair.cubicTo(100, 44, 114, 60, 106, 92);
    hair.cubicTo(100, 70, 86, 64, 72, 66);
    hair.cubicTo(58, 68, 50, 76, 44, 90);
    p.fillPath(hair, look.Hair);
    if (look.Beard) {
        QPainterPath beard;
        beard.moveTo(48, 100);
        beard.cubicTo(52, 132, 98, 132, 102, 100);
        beard.cubicTo(92, 116, 58, 116, 48, 100);
        p.fillPath(beard, look.Hair);
    }
    // Eyes, brows and mouth.
    p.setBrush(QColor(0x3A, 0x2E, 0x28));
    p.drawEllipse(QPointF(63, 90), 3, 3.4);
    p.drawEllipse(QPointF(87, 90), 3, 3.4);
    p.setPen(QPen(look.Hair.darker(120), 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(57, 82), QPointF(68, 81));
    p.drawLine(QPointF(82, 81), QPointF(93, 82));
    p.setPen(QPen(QColor(0xA0, 0x4A, 0x44), 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawArc(QRectF(65, 100, 20, 12), 200 * 16, 140 * 16);
    if (look.Glasses) {
        p.setPen(QPen(QColor(0x30, 0x30, 0x30), 1.8));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(63, 90), 9, 8);
        p.drawEllipse(QPointF(87, 90), 9, 8);
        p.drawLine(QPointF(72, 89), QPointF(78, 89));
    }
    p.end();
    return look.Sepia ? Sepia(img) : img;
}

const std::vector<TPersonRow>& People()
{
    const QColor warm(0xE8, 0xC9, 0xA8), fair(0xF1, 0xD3, 0xBC), deep(0x8D, 0x5A, 0x3B);
    static const std::vector<TPersonRow> rows = {
        // Generation 1
        {"albert", "Albert", "Edmund", "Harrow", "", 0, "12 MAR 1902", "Dunmore", "4 NOV 1978", "Dunmore", "", "",
         "Ran the Harrow bakery on Mill Lane for forty years.",
         TLook{QColor(0x8A, 0x7F, 0x6E), warm, QColor(0x5B, 0x4A, 0x3A), QColor(0x33, 0x33, 0x3A), false, true, false, true}},
        {"edith", "Edith", "", "Callow", "Harrow", 1, "ABT 1905", "Pellbridge", "1989", "Dunmore", "", "",
         "Kept the family letters that this tree began with.",
         TLook{QColor(0x8A, 0x7F, 0x6E), fair, QColor(0x6E, 0x55, 0x40), QColor(0x4A, 0x3B, 0x4F), true, false, false, true}},
        {"tomasz", "Tomasz", "", "Brenner", "", 0, "BEF 1900", "Kessel", "1965", "Dunmore", "", "", "", std::nullopt},
        {"ruth", "Ruth", "", "Abel", "Brenner", 1, "2 FEB 1904", "Kessel", "AFT 1970", "", "", "", "", std::nullopt},
        // Generation 2
        {"walter", "Walter", "James", "Harrow", "", 0, "30 JUN 1931", "Dunmore", "17 JAN 2009", "Eastwick", "edith", "albert",
         "Engineer at the river locks; built the garden shed everyone remembers.",
         TLook{QColor(0x6F, 0x8F, 0xA8), warm, QColor(0x9A, 0x9A, 0x9A), QColor(0x2F, 0x4F, 0x6F), false, false, true, false}},
        {"margaret", "Margaret", "", "Brenner", "Harrow", 1, "8 AUG 1933", "Dunmore", "2015", "Eastwick", "ruth", "tomasz", "",
         TLook{QColor(0xA8, 0x8F, 0x9F), fair, QColor(0xC8, 0xC8, 0xC8), QColor(0x7A, 0x3E, 0x5C), true, false, false, false}},
        {"irene", "Irene", "", "Harrow", "Dale", 1, "1935", "Dunmore", "", "", "edith", "albert", "", std::nullopt},
        {"frank", "Frank", "", "Dale", "", 0, "EST 1930", "Hollin", "2001", "Hollin", "", "", "", std::nullopt},
        {"lotte", "Lotte", "", "Brenner", "", 1, "BET 1936 AND 1938", "Kessel", "", "", "ruth", "tomasz",
         "Emigrated in 1961; her letters mention a farm near the coast.", std::nullopt},
        // Generation 3
        {"peter", "Peter", "", "Harrow", "", 0, "14 APR 1958", "Eastwick", "", "", "margaret", "walter",
         "Teacher of geography; started this family tree.",
         TLook{QColor(0x7F, 0xA8, 0x8A), warm, QColor(0x4A, 0x36, 0x28), QColor(0x3E, 0x5C, 0x4A), false, false, false, false}},
        {"susan", "Susan", "", "Pike", "", 1, "1960", "Hollin", "", "", "", "", "", std::nullopt},
        {"ana", "Ana", "Luisa", "Ferreira", "Harrow", 1, "23 SEP 1963", "Porto Alto", "", "", "", "", "",
         TLook{QColor(0xD8, 0xB0, 0x7A), QColor(0xD0, 0xA0, 0x80), QColor(0x2A, 0x1E, 0x18), QColor(0xB0, 0x3A, 0x2E), true, false, false, false}},
        {"claire", "Claire", "", "Harrow", "Okafor", 1, "3 DEC 1961", "Eastwick", "", "", "margaret", "walter", "", std::nullopt},
        {"daniel", "Daniel", "", "Okafor", "", 0, "1959", "Lagos", "", "", "", "", "",
         TLook{QColor(0x9F, 0x8A, 0xB8), deep, QColor(0x1E, 0x18, 0x16), QColor(0x2E, 0x3A, 0x5C), false, true, false, false}},
        {"thomas", "Thomas", "", "Dale", "", 0, "MAY 1960", "Hollin", "", "", "irene", "frank", "", std::nullopt},
        {"helen", "Helen", "", "Dale", "", 1, "1964", "Hollin", "", "", "irene", "frank", "", std::nullopt},
        {"laura", "Laura", "", "Weiss", "Dale", 1, "1962", "Hollin", "", "", "", "", "", std::nullopt},
        // Generation 4
        {"emma", "Emma", "Rose", "Harrow", "", 1, "2 JUL 1985", "Hollin", "", "", "susan", "peter", "", std::nullopt},
        {"jonas", "Jonas", "", "Harrow", "", 0, "19 JAN 1988", "Hollin", "", "", "susan", "peter", "", std::nullopt},
        {"sofia", "Sofia", "", "Harrow", "", 1, "11 MAR 1994", "Eastwick", "", "", "ana", "peter",
         "Studies marine biology.",
         TLook{QColor(0x7A, 0xB8, 0xC8), QColor(0xE0, 0xB8, 0x98), QColor(0x3A, 0x28, 0x1E), QColor(0xE0, 0x9A, 0x2E), true, false, true, false}},
        {"leo", "Leo", "", "Harrow", "", 0, "1997", "Eastwick", "", "", "ana", "peter", "", std::nullopt},
        {"grace", "Grace", "", "Okafor", "", 1, "1990", "Eastwick", "", "", "claire", "daniel", "", std::nullopt},
        {"samuel", "Samuel", "", "Okafor", "", 0, "6 OCT 1993", "Eastwick", "", "", "claire", "daniel", "", std::nullopt},
        {"mia", "Mia", "", "Dale", "", 1, "1992", "Hollin", "", "", "laura", "thomas", "", std::nullopt},
        {"noah", "Noah", "", "Dale", "", 0, "1995", "Hollin", "", "", "laura", "thomas", "", std::nullopt},
    };
    return rows;
}

const std::vector<TCoupleRow>& Couples()
{
    static const std::vector<TCoupleRow> rows = {
        {"albert", "edith", 2, "14 MAY 1928", "Dunmore", ""},
        {"tomasz", "ruth", 2, "ABT 1929", "Kessel", ""},
        {"walter", "margaret", 2, "3 SEP 1955", "Dunmore", ""},
        {"frank", "irene", 2, "1957", "Hollin", ""},
        {"peter", "susan", 3, "20 JUN 1983", "Hollin", "1989"},
        {"peter", "ana", 2, "12 AUG 1992", "Eastwick", ""},
        {"daniel", "claire", 2, "1988", "Eastwick", ""},
        {"thomas", "laura", 2, "1990", "Hollin", ""},
    };
    return rows;
}

void Build(const QString& path)
{
    TTreeDataBase db;
    db.OpenDB(path);
    std::map<std::string, int> ids;
    {
        TTreeDataBase::TBatch batch(db);
        for (const TPersonRow& r : People()) {
            const int id = db.AddPerson(r.Gender);
            ids[r.Key] = id;
            db.SetPersonString(id, QStringLiteral("FIRSTNAME"), QString::fromUtf8(r.First));
            db.SetPersonString(id, QStringLiteral("MIDDLENAME"), QString::fromUtf8(r.Middle));
            db.SetPersonString(id, QStringLiteral("SURNAME"), QString::fromUtf8(r.Surname));
            db.SetPersonString(id, QStringLiteral("MARRYNAME"), QString::fromUtf8(r.Married));
            db.SetPersonString(id, QStringLiteral("BIRTHDATE"), QString::fromUtf8(r.BirthDate));
            db.SetPersonString(id, QStringLiteral("BIRTHPLACE"), QString::fromUtf8(r.BirthPlace));
            db.SetPersonString(id, QStringLiteral("DEATHDATE"), QString::fromUtf8(r.DeathDate));
            db.SetPersonString(id, QStringLiteral("DEATHPLACE"), QString::fromUtf8(r.DeathPlace));
            db.SetPersonBoolean(id, QStringLiteral("ALIVE"), *r.DeathDate == '\0' && QByteArray(r.BirthDate).right(4).toInt() > 1940);
            if (*r.Note)
                db.SetPersonNote(id, QString::fromUtf8(r.Note));
            if (r.Portrait)
                db.SetPersonPhoto(id, Portrait(*r.Portrait));
        }
        for (const TPersonRow& r : People()) {
            const int id = ids[r.Key];
            db.SetPersonInteger(id, QStringLiteral("PARENT1"), *r.Mother ? ids.at(r.Mother) : 0);
            db.SetPersonInteger(id, QStringLiteral("PARENT2"), *r.Father ? ids.at(r.Father) : 0);
        }
        for (const TCoupleRow& c : Couples()) {
            const int id = db.AddCouple(ids.at(c.A), ids.at(c.B));
            db.SetCoupleInteger(id, QStringLiteral("RELATIONSHIP"), c.Relationship);
            db.SetCoupleString(id, QStringLiteral("MARRIEDDATE"), QString::fromUtf8(c.MarriedDate));
            db.SetCoupleString(id, QStringLiteral("MARRIEDPLACE"), QString::fromUtf8(c.MarriedPlace));
            db.SetCoupleString(id, QStringLiteral("DIVORCEDDATE"), QString::fromUtf8(c.DivorcedDate));
        }
        db.SetSettingString(QStringLiteral("TreeName"), QStringLiteral("Harrow Family"));
        // The tree opens around Peter, who started it.
        db.SetSettingInteger(QStringLiteral("CurrentID"), ids.at("peter"));
        db.SetSettingSingle(QStringLiteral("Scale"), 1.0f);
        batch.Commit();
    }
    db.CloseDB();
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: velmora_make_example OUT.db\n");
        return 2;
    }
    QGuiApplication app(argc, argv);
    const QString out = QString::fromLocal8Bit(argv[1]);
    const QString temp = out + QStringLiteral(".part");
    try {
        QFile::remove(temp);
        Build(temp);
        QFile::remove(out);
        if (!QFile::rename(temp, out))
            throw std::runtime_error("cannot rename the finished file");
    } catch (const std::exception& e) {
        QFile::remove(temp);
        std::fprintf(stderr, "velmora_make_example: %s\n", e.what());
        return 1;
    }
    return 0;
}
