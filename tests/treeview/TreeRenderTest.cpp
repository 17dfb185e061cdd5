/*
 * Checks that TreeRender turns a loaded tree host into a raster image or an SVG file, and that the
 * command-line "render" verb does the same from a saved tree file. Each test builds persons with
 * the TTreeFixture helpers and loads a root person into Host. Pixels are then sampled at positions
 * taken from the laid-out controls, so the checks follow the layout rather than fixed coordinates.
 * The command-line test closes the fixture database first, so the runner opens the file by itself.
 */
#include "TreeFixture.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QFileInfo>

#include "CliRunner.h"

#include "treeview/TreeRender.h"

namespace {

class TreeRender_ : public TTreeFixture
{
protected:
    /// Grandparents -> parents (couple) and an aunt -> three grandchildren.
    int ThreeGenerations()
    {
        const int gf = Person(QStringLiteral("Henry"), 0, 0, 0, QStringLiteral("Walker"));
        const int gm = Person(QStringLiteral("Margaret"), 1, 0, 0, QStringLiteral("Ellis"));
        Couple(gf, gm);
        const int f = Person(QStringLiteral("Thomas"), 0, gf, gm, QStringLiteral("Walker"));
        const int m = Person(QStringLiteral("Anna"), 1, 0, 0, QStringLiteral("Berg"));
        Couple(f, m);
        Person(QStringLiteral("Claire"), 1, gf, gm, QStringLiteral("Walker"));
        for (const char* name : {"Lucy", "Daniel", "Sophie"})
            Person(QString::fromLatin1(name), 0, f, m, QStringLiteral("Walker"));
        Db.SetPersonString(gf, QStringLiteral("BIRTHDATE"), QStringLiteral("3 MAR 1921"));
        return gf;
    }

    // Compares only the colour channels, not alpha, each within the tolerance, because
    // antialiasing and scaling shift colours slightly.
    static bool Near(QRgb a, QRgb b, int tolerance = 6)
    {
        return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance
            && std::abs(qBlue(a) - qBlue(b)) <= tolerance;
    }
};

} // namespace

TEST_F(TreeRender_, PictureIsExactlyTheDrawingOverTheBackground)
{
    Style.Sheet.Kind = TFillKind::Color;
    Style.Sheet.Color = 0xFFF0E8D8;
    Style.Background.Kind = TFillKind::Color;
    Style.Background.Color = 0xFF203040;
    Load(ThreeGenerations());
    TTreeControl* root = Host->Root();
    // This tree is expected to lay out at 1440 x 900 at scale 1, which the image size check below
    // relies on.
    ASSERT_EQ(root->Width(), 1440);
    ASSERT_EQ(root->Height(), 900);

    const QImage image = TreeRender::RenderImage(*Host, 1.0);
    ASSERT_EQ(image.size(), QSize(1440, 900));
    // Background between boxes; the sheet inside a box (away from its texts).
    EXPECT_TRUE(Near(image.pixel(5, 5), 0xFF203040));
    const QPointF box = root->Persons[0].PersonRect->scenePos();
    // An offset of (150, 185) from the first box's scene position lands on the sheet, away from
    // the name and date texts.
    EXPECT_TRUE(Near(image.pixel((box + QPointF(150, 185)).toPoint()), 0xFFF0E8D8));
    // The grandparents' child line in the gap between their boxes, and the
    // horizontal line joining their children.
    const QRectF childLine = root->Persons[0].ChildLine.Rect.translated(root->scenePos());
    EXPECT_TRUE(Near(image.pixel(childLine.center().toPoint()), Style.LineColor));
    const QRectF horiz = root->HorizChildLine.Rect.translated(root->scenePos());
    EXPECT_TRUE(Near(image.pixel(horiz.center().toPoint()), Style.LineColor));
    // 20 pixels left of where the horizontal child line starts must be background again, so the
    // line does not run past its own rect.
    EXPECT_TRUE(Near(image.pixel(QPoint(qRound(horiz.left()) - 20, qRound(horiz.center().y()))), 0xFF203040));

    // Scaled: the size follows, the colours stay where they were.
    const QImage half = TreeRender::RenderImage(*Host, 0.5);
    EXPECT_EQ(half.size(), QSize(720, 450));
    // At scale 0.5 the same scene point is halved. The tolerance is widened to 30 because a thin
    // line blends with its neighbours when scaled down.
    EXPECT_TRUE(Near(half.pixel((childLine.center() * 0.5).toPoint()), Style.LineColor, 30));

    // SVG, for printing.
    const QString svg = Dir.filePath(QStringLiteral("tree.svg"));
    ASSERT_TRUE(TreeRender::RenderSvg(*Host, 1.0, svg));
    QFile f(svg);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    EXPECT_TRUE(text.contains("<svg"));
    // The SVG keeps its texts as text, so the root's display name can be found in the file.
    EXPECT_TRUE(text.contains("Henry Walker"));
}

TEST_F(TreeRender_, NothingToRenderWithoutADrawing)
{
    // With nothing loaded the host has no drawing: the image is null and the SVG call reports
    // failure.
    EXPECT_TRUE(TreeRender::RenderImage(*Host, 1).isNull());
    EXPECT_FALSE(TreeRender::RenderSvg(*Host, 1, Dir.filePath(QStringLiteral("x.svg"))));
}

TEST_F(TreeRender_, CommandLineRendersTheTreeFile)
{
    const int top = ThreeGenerations();
    const QString tree = Dir.filePath(QStringLiteral("tree.db"));
    Db.SetSettingInteger(QStringLiteral("CurrentID"), top);
    Db.CloseDB();
    // Nothing exists at the scratch data folder yet, so the check below can tell whether rendering
    // created it.
    TScratchHome home; // the data folder's settings: none, so the built-in style

    const QString out = Dir.filePath(QStringLiteral("chart.png"));
    TCliResult r = RunCli({QStringLiteral("render"), tree, QStringLiteral("--scale"), QStringLiteral("0.5"),
                           QStringLiteral("-o"), out});
    ASSERT_EQ(r.ExitCode, 0) << r.Err.toStdString();
    const QJsonObject o = QJsonDocument::fromJson(r.Out).object();
    EXPECT_EQ(o.value(QStringLiteral("person")).toInt(), top);
    // The JSON reply names the person drawn, taken from the stored CurrentID, and the number of
    // boxes, 8 for the ThreeGenerations tree.
    EXPECT_EQ(o.value(QStringLiteral("boxes")).toInt(), 8);
    const QImage image(out);
    EXPECT_EQ(image.size(), QSize(720, 450));
    // Drawing a chart does not create a data folder.
    EXPECT_FALSE(QFileInfo::exists(home.DataDirPath()));
    // The tree file itself is left as it was.
    Db.OpenDB(tree);
    EXPECT_EQ(Db.GetSettingInteger(QStringLiteral("CurrentID"), 0), top);
    Db.CloseDB();

    // Errors: one line and exit code 1; wrong calls exit code 2.
    r = RunCli({QStringLiteral("render"), Dir.filePath(QStringLiteral("none.db")), QStringLiteral("-o"), out});
    EXPECT_EQ(r.ExitCode, 1);
    r = RunCli({QStringLiteral("render"), tree, QStringLiteral("--person"), QStringLiteral("99"), QStringLiteral("-o"),
                out});
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_TRUE(r.Err.contains("no person 99")) << r.Err.toStdString();
    // A missing -o and a zero scale are wrong calls (exit code 2), unlike a missing file or an
    // unknown person (exit code 1).
    r = RunCli({QStringLiteral("render"), tree});
    EXPECT_EQ(r.ExitCode, 2);
    r = RunCli({QStringLiteral("render"), tree, QStringLiteral("--scale"), QStringLiteral("0"), QStringLiteral("-o"),
                out});
    EXPECT_EQ(r.ExitCode, 2);
}
