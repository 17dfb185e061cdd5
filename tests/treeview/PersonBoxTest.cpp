/*
 * Tests the boxes that show one person in the tree drawing, and DecodePortrait, which decodes
 * stored picture bytes down to a shown size. Boxes come from the store through the fixture and are
 * re-read with SetPersonData; their text, picture and painting are checked directly. Mouse
 * handling goes through a QGraphicsView over the host's scene, with synthetic events sent to its
 * viewport. The PNG helpers build in-memory pictures, including one whose header claims a size too
 * large to allocate, for the decoding and fallback cases.
 */
#include "TreeFixture.h"

#include <QApplication>
#include <QBuffer>
#include <QtMath>
#include <QGraphicsView>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>

namespace {

class PersonBox : public TTreeFixture
{
protected:
    /// A view over the host's scene, as the main window shows it.
    void ShowView()
    {
        View = std::make_unique<QGraphicsView>(Host->Scene());
        View->resize(1000, 800);
        View->show();
        // The view is registered with the host, and events are processed so it is shown before any
        // point is mapped.
        Host->SetView(View.get());
        QCoreApplication::processEvents();
    }

    // The centre of an item's bounding rectangle in viewport coordinates, where the synthetic
    // mouse events are aimed.
    QPoint ViewportPoint(const QGraphicsItem* item) const
    {
        return View->mapFromScene(item->mapToScene(item->boundingRect().center()));
    }

    // Sends one mouse event straight to the viewport; the global position is derived from the
    // viewport position so both agree.
    void Mouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons,
               Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QWidget* vp = View->viewport();
        QMouseEvent e(type, QPointF(at), QPointF(vp->mapToGlobal(at)), button, buttons, mods);
        QApplication::sendEvent(vp, &e);
    }

    // A press and a release at the same point with no move between; the release carries no held
    // buttons.
    void Click(QPoint at, Qt::MouseButton button = Qt::LeftButton)
    {
        Mouse(QEvent::MouseButtonPress, at, button, button);
        Mouse(QEvent::MouseButtonRelease, at, button, Qt::NoButton);
    }

    void TearDown() override
    {
        // The view goes first, while the scene it shows still exists, then the fixture's own
        // teardown runs.
        View.reset();
        TTreeFixture::TearDown();
    }

    std::unique_ptr<QGraphicsView> View;
};

// A 4x4 picture of one colour, easy to find again pixel by pixel.
QImage Solid(QRgb colour)
{
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// Encodes a picture as PNG bytes in memory.
QByteArray Png(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

/// A valid PNG file whose header claims w x h pixels (IHDR and its CRC patched).
QByteArray PngClaiming(int w, int h)
{
    QByteArray b = Png(QImage(16, 16, QImage::Format_RGB32));
    // Writes v as four big-endian bytes starting at index at.
    auto put = [&b](int at, quint32 v) {
        for (int i = 0; i < 4; ++i)
            b[at + i] = static_cast<char>((v >> (8 * (3 - i))) & 0xFF);
    };
    // In the PNG layout, the IHDR chunk's width and height sit at bytes 16 and 20, after the
    // 8-byte signature and the chunk's length and type.
    put(16, static_cast<quint32>(w));
    put(20, static_cast<quint32>(h));
    // The standard CRC-32 runs over the chunk type and its 13 data bytes, 17 bytes from index 12,
    // and is stored inverted at byte 29. The file stays well formed while claiming the new size.
    quint32 crc = 0xFFFFFFFFu;
    for (char ch : b.mid(12, 17)) {
        crc ^= static_cast<uchar>(ch);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    put(29, ~crc);
    return b;
}

} // namespace

TEST_F(PersonBox, ShowsNameDatesAndPicture)
{
    const int a = Person(QStringLiteral("Anna"), 1, 0, 0, QStringLiteral("Berg"));
    Db.SetPersonString(a, QStringLiteral("MIDDLENAME"), QStringLiteral("Maria"));
    Db.SetPersonString(a, QStringLiteral("MARRYNAME"), QStringLiteral("Walker"));
    Db.SetPersonString(a, QStringLiteral("BIRTHDATE"), QStringLiteral("1 JAN 1999"));
    Db.SetPersonString(a, QStringLiteral("DEATHDATE"), QStringLiteral("31 DEC 1999"));
    TTreeControl* n = Root(a);
    const TPersonBox* box = n->Persons[0].PersonRect;
    EXPECT_EQ(box->Tag(), a);
    // The name joins first, middle and married name, with the birth name last in "(born ...)".
    EXPECT_EQ(box->NameText(), QStringLiteral("Anna Maria Walker (born Berg)"));
    EXPECT_EQ(box->DateText(), QStringLiteral("* 1. January 1999\r\n\u2020 31. December 1999"));
    EXPECT_EQ(box->Picture(), Style.FemalePicture);

    // Changed data shows after SetPersonData: male picture, prefixes of the template.
    Db.SetPersonInteger(a, QStringLiteral("GENDER"), 0);
    Db.SetPersonString(a, QStringLiteral("DEATHDATE"), QString());
    Style.BirthPrefix = QStringLiteral("b. ");
    // SetPersonData re-reads the store and the style. Gender 0 gives the male picture, and with no
    // death date only the birth line is left, now with the style's new prefix.
    n->SetPersonData(a);
    EXPECT_EQ(box->Picture(), Style.MalePicture);
    EXPECT_EQ(box->DateText(), QStringLiteral("b. 1. January 1999"));

    // A stored photo wins over the default picture.
    const QImage photo = Solid(0xFF336699);
    Db.SetPersonPhoto(a, photo);
    n->SetPersonData(a);
    // The photo is compared after conversion to the ARGB32 format it was made in.
    EXPECT_EQ(box->Picture().convertToFormat(QImage::Format_ARGB32), photo);
}

TEST(DecodePortrait, DecodesStraightToTheShownSize)
{
    struct TCase
    {
        const char* Name;
        QByteArray Bytes;
        QSize Expected; // invalid: nothing decoded
    };
    // For a 150x200 shown size, 600x800 scales down exactly to it. The wide strip shows each side
    // is capped on its own: 1000x10 becomes 150x10, not shrunk by one common factor.
    const QSize shown(150, 200);
    const TCase cases[] = {
        {"large portrait", Png(QImage(600, 800, QImage::Format_RGB32)), shown},
        {"wide strip", Png(QImage(1000, 10, QImage::Format_RGB32)), QSize(150, 10)},
        {"small picture stays", Png(QImage(4, 4, QImage::Format_RGB32)), QSize(4, 4)},
        {"over the allocation limit", PngClaiming(20000, 20000), QSize()},
        {"no picture", QByteArray("not a picture"), QSize()},
        {"nothing", QByteArray(), QSize()},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const QImage picture = DecodePortrait(c.Bytes, shown);
        // A null picture maps to an invalid size, so every case compares one size.
        EXPECT_EQ(picture.isNull() ? QSize() : picture.size(), c.Expected);
    }
}

TEST_F(PersonBox, PortraitsTakeTheBoxSizeAndUndecodableOnesShowTheSample)
{
    const int a = Person(QStringLiteral("Anna"), 1);
    Db.SetPersonPhoto(a, QImage(2000, 3000, QImage::Format_RGB32));
    TTreeControl* n = Root(a);
    const TPersonBox* box = n->Persons[0].PersonRect;
    // The decoded photo is the photo rectangle times PortraitDetail, each side rounded up.
    const QSizeF shown = box->Look().PhotoRect.size() * PortraitDetail;
    EXPECT_EQ(box->Picture().size(), QSize(qCeil(shown.width()), qCeil(shown.height())));

    // A stored picture Qt refuses to allocate: the sample picture, not an empty box.
    const QString path = Db.FileName();
    Db.CloseDB();
    {
        TSqliteConnection c;
        TSqliteOpenOptions options;
        // Create is false, so the connection opens the existing tree file rather than making one.
        options.Create = false;
        c.Open(path, options);
        TSqliteStatement q(c, QStringLiteral("UPDATE PERSONS SET PHOTO = ?1 WHERE ID = ?2"));
        // Replaces the stored photo with the PNG whose header claims 20000x20000.
        q.BindBlob(1, PngClaiming(20000, 20000)).Bind(2, a).Execute();
    }
    Db.OpenDB(path);
    n->SetPersonData(a);
    // The undecodable photo falls back to the gender's sample picture.
    EXPECT_EQ(box->Picture(), Style.FemalePicture);
}

TEST_F(PersonBox, MissingPersonShowsAnEmptyBoxWithTheMalePicture)
{
    // An ID with no stored person still gets a box: blank texts and the male picture.
    TTreeControl* n = Root(4711);
    const TPersonBox* box = n->Persons[0].PersonRect;
    EXPECT_TRUE(box->NameText().isEmpty());
    EXPECT_TRUE(box->DateText().isEmpty());
    EXPECT_EQ(box->Picture(), Style.MalePicture);
}

TEST_F(PersonBox, PaintsPictureFrameAndClipsTextsAtTheColumn)
{
    // A white sheet, no frame picture and a large red name font make the name's pixels the only
    // reddish ones.
    Style.Sheet.Kind = TFillKind::Color;
    Style.Sheet.Color = 0xFFFFFFFF;
    Style.FramePicture = QImage();
    Style.NameFont.Color = 0xFFFF0000;
    Style.NameFont.Size = 20;
    // A name far too long for the column, so any unclipped text would show outside it.
    const int a = Person(QStringLiteral("W").repeated(60) + QStringLiteral(" Walker").repeated(30));
    const QImage photo = Solid(0xFF00FF00);
    Db.SetPersonPhoto(a, photo);
    TTreeControl* n = Root(a);
    TPersonBox* box = n->Persons[0].PersonRect;
    const QRectF column = box->Look().TextLayout;

    // Painted onto black, so every pixel the box leaves untouched stays black.
    QImage image(300, 200, QImage::Format_ARGB32);
    image.fill(Qt::black);
    QPainter p(&image);
    box->paint(&p, nullptr, nullptr);
    p.end();

    auto reddish = [](QRgb c) { return qRed(c) > 150 && qGreen(c) < 100 && qBlue(c) < 100; };
    int inside = 0, outside = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 300; ++x) {
            if (!reddish(image.pixel(x, y)))
                continue;
            // Each pixel is tested at its centre, hence the 0.5.
            if (column.contains(QPointF(x + 0.5, y + 0.5)))
                ++inside;
            else
                ++outside;
        }
    // Over 100 red pixels inside the text column and none outside it.
    EXPECT_GT(inside, 100);
    EXPECT_EQ(outside, 0);
    // The photo is stretched into its column (less the padding), the sheet around it.
    const QRectF photoRect = box->Look().PhotoRect;
    EXPECT_EQ(image.pixel(photoRect.center().toPoint()), 0xFF00FF00u);
    EXPECT_EQ(image.pixel(qFloor(photoRect.left()) + 1, qFloor(photoRect.top()) + 1), 0xFF00FF00u);
    // At (10, 10), outside the photo, the white sheet shows.
    EXPECT_EQ(image.pixel(10, 10), 0xFFFFFFFFu);
}

TEST_F(PersonBox, PressAndReleaseWithoutMovingOpensThePerson)
{
    const int a = Person(QStringLiteral("A"));
    TTreeControl* n = Root(a);
    ShowView();
    QSignalSpy clicked(Host.get(), &TTreeViewHost::PersonClicked);
    QSignalSpy down(Host.get(), &TTreeViewHost::BoxMouseDown);
    QSignalSpy up(Host.get(), &TTreeViewHost::BoxMouseUp);
    const QPoint at = ViewportPoint(n->Persons[0].PersonRect);
    Click(at);
    EXPECT_TRUE(clicked.isEmpty()); // queued: the handler may free the drawing
    QCoreApplication::processEvents();
    ASSERT_EQ(clicked.size(), 1);
    EXPECT_EQ(clicked[0][0].toInt(), a);
    ASSERT_EQ(down.size(), 1);
    EXPECT_EQ(down[0][0].value<Qt::MouseButton>(), Qt::LeftButton);
    EXPECT_EQ(down[0][2].toPointF(), QPointF(at)); // viewport coordinates
    ASSERT_EQ(up.size(), 1);
    // A press and release with no move leaves MouseMoved false.
    EXPECT_FALSE(n->MouseMoved);

    // Another button forwards the press but is no click.
    Click(at, Qt::RightButton);
    QCoreApplication::processEvents();
    // The right button is forwarded as a press but opens nobody.
    EXPECT_EQ(clicked.size(), 1);
    EXPECT_EQ(down.size(), 2);
    EXPECT_EQ(down[1][0].value<Qt::MouseButton>(), Qt::RightButton);
}

TEST_F(PersonBox, DragScrollsAndDoesNotOpenThePerson)
{
    const int a = Person(QStringLiteral("A"));
    TTreeControl* n = Root(a);
    ShowView();
    TPersonBox* box = n->Persons[0].PersonRect;
    QSignalSpy clicked(Host.get(), &TTreeViewHost::PersonClicked);
    QSignalSpy moves(Host.get(), &TTreeViewHost::BoxMouseMove);
    const QPoint at = ViewportPoint(box);
    Mouse(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    // A move with the left button held marks a drag, switches to the move cursor and forwards
    // buttons, modifiers and viewport point.
    Mouse(QEvent::MouseMove, at + QPoint(5, 3), Qt::NoButton, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_TRUE(n->MouseMoved);
    EXPECT_EQ(box->cursor().shape(), Qt::SizeAllCursor);
    ASSERT_FALSE(moves.isEmpty());
    EXPECT_EQ(moves.last()[0].value<Qt::MouseButtons>(), Qt::MouseButtons(Qt::LeftButton));
    EXPECT_EQ(moves.last()[1].value<Qt::KeyboardModifiers>(), Qt::KeyboardModifiers(Qt::ShiftModifier));
    EXPECT_EQ(moves.last()[2].toPointF(), QPointF(at + QPoint(5, 3)));
    Mouse(QEvent::MouseButtonRelease, at + QPoint(5, 3), Qt::LeftButton, Qt::NoButton);
    QCoreApplication::processEvents();
    // Releasing after a drag opens nobody and restores the pointing hand cursor.
    EXPECT_TRUE(clicked.isEmpty());
    EXPECT_EQ(box->cursor().shape(), Qt::PointingHandCursor);

    // Hovering forwards the move but is no drag.
    const qsizetype before = moves.size();
    Mouse(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    // This move has no button held, so it is forwarded but marks no drag; the plain click before
    // it opens the person once.
    Mouse(QEvent::MouseMove, at + QPoint(2, 2), Qt::NoButton, Qt::NoButton);
    EXPECT_GT(moves.size(), before);
    EXPECT_EQ(moves.last()[0].value<Qt::MouseButtons>(), Qt::MouseButtons(Qt::NoButton));
    EXPECT_FALSE(n->MouseMoved);
    QCoreApplication::processEvents();
    EXPECT_EQ(clicked.size(), 1);
}

TEST_F(PersonBox, ExpandButtonRebuildsTheDrawingAroundItsPerson)
{
    // A couple whose partner has a child from another relationship: the
    // partner's descendant button rebuilds the drawing around the partner.
    const int a = Person(QStringLiteral("A"));
    const int b = Person(QStringLiteral("B"), 1);
    const int other = Person(QStringLiteral("Other"));
    Couple(a, b);
    // B is coupled to both A and Other, and Half is a child of Other and B, so B's child button
    // has something to expand.
    Couple(b, other);
    const int half = Person(QStringLiteral("Half"), 0, other, b);
    Load(a);
    TTreeControl* root = Host->Root();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(BoxIDs(root), (QList<int>{a, b}));
    const TPersonRec& partner = root->Persons[1];
    ASSERT_TRUE(ButtonShown(partner.ChildExpandImage, partner.ChildButton));
    ShowView();

    Click(ViewportPoint(partner.ChildButton));
    EXPECT_EQ(Host->Root(), root); // not inside the button's own handler
    // The rebuild runs once events are processed, and the test then waits for its load.
    QCoreApplication::processEvents();
    Host->WaitForLoad();
    TTreeControl* rebuilt = Host->Root();
    ASSERT_NE(rebuilt, nullptr);
    // CurrentID moves to B, the person whose button was clicked.
    EXPECT_EQ(Db.GetSettingInteger(QStringLiteral("CurrentID"), 0), b);
    ASSERT_NE(Host->FindLayout(b), nullptr);
    EXPECT_EQ(ChildIDs(Host->FindLayout(b)), QList<int>{half});
    // The rebuilt node holds B with both partners, A and Other, and B's child Half.
    EXPECT_EQ(BoxIDs(Host->FindLayout(b)), (QList<int>{b, a, other}));
}
