#include "style/Fill.h"

#include <QPainter>

#include <gtest/gtest.h>

TEST(Fill, GradientsRunRadialFromTheRimAndLinearTopDown)
{
    // Offset 0 at the rim, 1 in the centre; linear from top (0) to bottom (1).
    TFill fill;
    fill.Kind = TFillKind::Gradient;
    fill.Stops = {{0xFF000000, 0}, {0xFFFFFFFF, 1}};
    QImage image(40, 40, QImage::Format_ARGB32);
    QPainter p(&image);
    fill.GradientType = TGradientKind::Radial;
    PaintFill(p, fill, QRectF(0, 0, 20, 40));
    fill.GradientType = TGradientKind::Linear;
    PaintFill(p, fill, QRectF(20, 0, 20, 40));
    p.end();
    EXPECT_GT(qGray(image.pixel(10, 20)), 240); // centre of the ellipse
    EXPECT_LT(qGray(image.pixel(0, 0)), 15);    // corner, outside the ellipse
    EXPECT_LT(qGray(image.pixel(30, 0)), 15);   // top of the linear gradient
    EXPECT_GT(qGray(image.pixel(30, 39)), 240); // bottom
}

TEST(Fill, PicturesAreTiledOrStretched)
{
    // A 2 × 1 picture, black then white, over a 4 × 1 rectangle.
    QImage picture(2, 1, QImage::Format_ARGB32);
    picture.setPixel(0, 0, 0xFF000000);
    picture.setPixel(1, 0, 0xFFFFFFFF);
    TFill fill;
    fill.Kind = TFillKind::Picture;
    fill.Bitmap = picture;
    struct TCase
    {
        TWrapMode Mode;
        QList<QRgb> Row;
    };
    const TCase cases[] = {
        {TWrapMode::Tile, {0xFF000000, 0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF}},
        {TWrapMode::Stretch, {0xFF000000, 0xFF000000, 0xFFFFFFFF, 0xFFFFFFFF}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.Mode));
        fill.WrapMode = c.Mode;
        // Drawn at an offset: tiles start at the rectangle, not at the image origin.
        QImage image(5, 1, QImage::Format_ARGB32);
        image.fill(0xFF808080);
        QPainter p(&image);
        PaintFill(p, fill, QRectF(1, 0, 4, 1));
        p.end();
        EXPECT_EQ(image.pixel(0, 0), 0xFF808080u) << "nothing outside the rectangle";
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(image.pixel(x + 1, 0), c.Row.at(x)) << "x " << x;
    }
    // A picture fill without a picture paints nothing.
    fill.Bitmap = QImage();
    QImage untouched(2, 2, QImage::Format_ARGB32);
    untouched.fill(0xFF808080);
    QPainter p(&untouched);
    PaintFill(p, fill, QRectF(0, 0, 2, 2));
    p.end();
    EXPECT_EQ(untouched.pixel(1, 1), 0xFF808080u);
}
