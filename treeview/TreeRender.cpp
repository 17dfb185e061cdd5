/*
 * Draws the host scene's drawing rectangle into a raster image or an SVG file at a given scale.
 * Both entry points reject an empty drawing or a scale that is not positive, round the picture
 * size up to whole pixels, and then share Paint. Paint lays the template background over the whole
 * target before rendering the scene stretched onto it.
 */
#include "treeview/TreeRender.h"

#include <QGraphicsScene>
#include <QPainter>
#include <QSvgGenerator>

#include <cmath>

#include "treeview/TreeControl.h"
#include "treeview/TreeStyle.h"
#include "treeview/TreeViewHost.h"

namespace TreeRender {

namespace {

QSize PictureSize(const QRectF& drawing, double scale)
{
    // The tiny subtraction keeps a product that should be exact, such as 100 × 1.5 giving 150,
    // from rounding up to 151 through floating-point error.
    return QSize(static_cast<int>(std::ceil(drawing.width() * scale - 1e-9)),
                 static_cast<int>(std::ceil(drawing.height() * scale - 1e-9)));
}

void Paint(TTreeViewHost& host, QPainter& painter, const QRectF& drawing, const QSize& size)
{
    const QRectF target(QPointF(0, 0), QSizeF(size));
    // The background stays unscaled behind the drawing, as in the view.
    PaintFill(painter, host.Style().Background, target);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    // Rounding up can change the aspect ratio slightly; IgnoreAspectRatio stretches the drawing to
    // fill the target exactly.
    host.Scene()->render(&painter, target, drawing, Qt::IgnoreAspectRatio);
}

} // namespace

QImage RenderImage(TTreeViewHost& host, double scale)
{
    const QRectF drawing = host.DrawingRect();
    // Written as !(scale > 0) so that NaN is rejected too.
    if (drawing.isEmpty() || !(scale > 0))
        return {};
    const QSize size = PictureSize(drawing, scale);
    if (size.isEmpty() || size.width() > 32767 || size.height() > 32767
        || static_cast<double>(size.width()) * size.height() * 4 >= 2147483648.0)
        return {};
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return {};
    // Starts transparent so any area the background does not cover stays clear.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    Paint(host, painter, drawing, size);
    painter.end();
    return image;
}

bool RenderSvg(TTreeViewHost& host, double scale, const QString& path)
{
    const QRectF drawing = host.DrawingRect();
    if (drawing.isEmpty() || !(scale > 0))
        return false;
    const QSize size = PictureSize(drawing, scale);
    QSvgGenerator svg;
    svg.setFileName(path);
    svg.setSize(size);
    svg.setViewBox(QRect(QPoint(0, 0), size));
    svg.setTitle(QStringLiteral("Family tree"));
    QPainter painter;
    if (!painter.begin(&svg))
        return false;
    Paint(host, painter, drawing, size);
    // The result of end() is returned, so a failure when finishing the file also gives false.
    return painter.end();
}

} // namespace TreeRender
