// Writes the example family tree that ships beside the program: the small,
// fictional family of resources/example/Example.ged (four generations,
// couples, a divorce and a second marriage, dates of several kinds, places,
// notes), imported by the program's own GEDCOM import, plus a few painted
// portraits, the tree's name and the person it opens at.
//
// Usage: velmora_make_example EXAMPLE.ged OUT.db

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTemporaryDir>

#include <cstdio>
#include <exception>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "gedcom/ImportThread.h"
#include "store/TreeDataBase.h"

namespace {

/// How a portrait looks.
struct TLook
{
    // Fields run in this order in every row of Portraits(): background, skin, hair, clothes, then
    // the four flags; Sepia sends the finished picture through Sepia().
    QColor Background;
    QColor Skin;
    QColor Hair;
    QColor Clothes;
    bool LongHair = false;
    bool Beard = false;
    bool Glasses = false;
    bool Sepia = false;
};

// Tints a picture brown: each pixel becomes its grey value with red raised by 38, green by 18 and
// blue lowered by 12, clamped to 0 .. 255; grey 100 gives (138, 118, 88).
QImage Sepia(const QImage& in)
{
    // Converted to plain ARGB32 so each scan line can be read and written directly as QRgb values;
    // qRgb then makes every pixel opaque.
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
    // The image starts uninitialised, so the background fill over the whole rectangle must come
    // first; the later shapes are painted back to front and cover one another in that order.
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
    // From here on shapes have no outline; the brows, mouth and glasses set their own pens below.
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
    // Arc angles are in sixteenths of a degree: starting at 200° and sweeping 140° to 340° draws
    // the lower part of the ellipse, a smile.
    p.drawArc(QRectF(65, 100, 20, 12), 200 * 16, 140 * 16);
    if (look.Glasses) {
        p.setPen(QPen(QColor(0x30, 0x30, 0x30), 1.8));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(63, 90), 9, 8);
        p.drawEllipse(QPointF(87, 90), 9, 8);
        p.drawLine(QPointF(72, 89), QPointF(78, 89));
    }
    // Ends the painting before the image is returned or tinted.
    p.end();
    return look.Sepia ? Sepia(img) : img;
}

/// The portraits, by first name and surname.
struct TPortrait
{
    const char* First;
    const char* Surname;
    TLook Look;
};

// Built once, on the first call; the shared skin tones are used only then. The first two rows are
// sepia.
const std::vector<TPortrait>& Portraits()
{
    const QColor warm(0xE8, 0xC9, 0xA8), fair(0xF1, 0xD3, 0xBC), deep(0x8D, 0x5A, 0x3B);
    static const std::vector<TPortrait> rows = {
        {"Albert", "Harrow", {QColor(0x8A, 0x7F, 0x6E), warm, QColor(0x5B, 0x4A, 0x3A), QColor(0x33, 0x33, 0x3A), false, true, false, true}},
        {"Edith", "Callow", {QColor(0x8A, 0x7F, 0x6E), fair, QColor(0x6E, 0x55, 0x40), QColor(0x4A, 0x3B, 0x4F), true, false, false, true}},
        {"Walter", "Harrow", {QColor(0x6F, 0x8F, 0xA8), warm, QColor(0x9A, 0x9A, 0x9A), QColor(0x2F, 0x4F, 0x6F), false, false, true, false}},
        {"Margaret", "Brenner", {QColor(0xA8, 0x8F, 0x9F), fair, QColor(0xC8, 0xC8, 0xC8), QColor(0x7A, 0x3E, 0x5C), true, false, false, false}},
        {"Peter", "Harrow", {QColor(0x7F, 0xA8, 0x8A), warm, QColor(0x4A, 0x36, 0x28), QColor(0x3E, 0x5C, 0x4A), false, false, false, false}},
        {"Ana", "Ferreira", {QColor(0xD8, 0xB0, 0x7A), QColor(0xD0, 0xA0, 0x80), QColor(0x2A, 0x1E, 0x18), QColor(0xB0, 0x3A, 0x2E), true, false, false, false}},
        {"Daniel", "Okafor", {QColor(0x9F, 0x8A, 0xB8), deep, QColor(0x1E, 0x18, 0x16), QColor(0x2E, 0x3A, 0x5C), false, true, false, false}},
        {"Sofia", "Harrow", {QColor(0x7A, 0xB8, 0xC8), QColor(0xE0, 0xB8, 0x98), QColor(0x3A, 0x28, 0x1E), QColor(0xE0, 0x9A, 0x2E), true, false, true, false}},
    };
    return rows;
}

/// Imports `ged` into a new tree file in `folder`, then adds what a GEDCOM
/// file does not carry. Returns the new file.
QString Build(const QString& ged, const QString& folder)
{
    TImportJob job(ged, folder);
    job.FinalPauseMs = 0;
    // A failed import stops the build with the job's error text; main reports it.
    if (job.Run() != TImportResult::Success)
        throw std::runtime_error(("cannot import " + ged + ": " + job.ErrorText()).toStdString());
    const QString file = job.Summary().FileName;

    // The imported file is reopened to add what the import did not write.
    TTreeDataBase db;
    db.OpenDB(file);
    std::map<std::pair<QString, QString>, int> byName;
    const int count = db.GetPersonCount();
    // IDs can have gaps, so missing ones are skipped and the loop stops once all existing persons
    // have been seen. People sharing a first name and surname keep only the highest ID.
    for (int id = db.GetFirstPersonID(), seen = 0; seen < count; ++id) {
        if (!db.PersonExists(id))
            continue;
        ++seen;
        byName[{db.GetPersonString(id, QStringLiteral("FIRSTNAME"), QString()),
                db.GetPersonString(id, QStringLiteral("SURNAME"), QString())}] = id;
    }
    // A portrait whose person is not in the imported file stops the build instead of being
    // skipped.
    auto person = [&](const char* first, const char* surname) {
        const auto it = byName.find({QString::fromUtf8(first), QString::fromUtf8(surname)});
        if (it == byName.end())
            throw std::runtime_error(std::string("no person ") + first + " " + surname + " in the example");
        return it->second;
    };
    // Photos and settings are written as one batch and committed before the file is closed.
    TTreeDataBase::TBatch batch(db);
    for (const TPortrait& p : Portraits())
        db.SetPersonPhoto(person(p.First, p.Surname), Portrait(p.Look));
    db.SetSettingString(QStringLiteral("TreeName"), QStringLiteral("Harrow Family"));
    // The tree opens around Peter, who started it.
    db.SetSettingInteger(QStringLiteral("CurrentID"), person("Peter", "Harrow"));
    // The tree's scale setting is stored as 1.0.
    db.SetSettingSingle(QStringLiteral("Scale"), 1.0f);
    batch.Commit();
    db.CloseDB();
    return file;
}

} // namespace

int main(int argc, char* argv[])
{
    // Exit code 2 means wrong arguments; 1 means the build failed.
    if (argc != 3) {
        std::fprintf(stderr, "usage: velmora_make_example EXAMPLE.ged OUT.db\n");
        return 2;
    }
    // A GUI application object exists before any QImage is painted.
    QGuiApplication app(argc, argv);
    const QString ged = QString::fromLocal8Bit(argv[1]);
    const QString out = QString::fromLocal8Bit(argv[2]);
    // The working folder and the file built in it are removed when main returns, so the result is
    // copied out first.
    QTemporaryDir work;
    try {
        if (!work.isValid())
            throw std::runtime_error("cannot create a working folder");
        const QString file = Build(ged, work.path());
        // QFile::copy does not overwrite an existing file, so any old output is removed first.
        QFile::remove(out);
        if (!QFile::copy(file, out))
            throw std::runtime_error("cannot write the finished file");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "velmora_make_example: %s\n", e.what());
        return 1;
    }
    return 0;
}
