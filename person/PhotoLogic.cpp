/*
 * Computes the Photos page's layout numbers, viewer page choice, text lines and zoom scales as
 * plain functions with no widgets. TCarousel keeps three photo IDs, where 0 marks a disabled page,
 * plus the index of the one in front. Back and Next move that index and, at an outer page, rotate
 * the window through the photo list so the front page returns to the centre.
 */
#include "person/PhotoLogic.h"

#include <algorithm>
#include <cmath>

namespace PhotoLogic {

// Example: width 300 with 5 tiles gives 2 columns, a cell of 150 and 3 rows, so a height of 450.
// Width 100 gives 0 columns and a cell of 100, and the rows are counted with 1 column.
TGridGeometry GridGeometry(int usableWidth, int tiles)
{
    TGridGeometry g;
    const int width = std::max(0, usableWidth);
    g.Columns = width / ThumbnailCell;
    g.Cell = g.Columns > 0 ? static_cast<double>(width) / g.Columns : width;
    const int columns = std::max(1, g.Columns);
    const int rows = (std::max(0, tiles) + columns - 1) / columns;
    // Subtracting the tiny epsilon stops a product that is whole except for rounding error from
    // growing by a pixel.
    g.Height = static_cast<int>(std::ceil(g.Cell * rows - 1e-9));
    return g;
}

// Example: for list {7,8,9,4}, index 0 gives {7,8,9} with 7 in front, index 3 gives {8,9,4} with 4
// in front, and index 1 gives {7,8,9} with 8 in front. For list {7,8}, index 0 gives {0,7,8}. An
// index outside the list leaves every page 0.
TCarousel TCarousel::Open(const QList<int>& list, int index)
{
    TCarousel c;
    const int n = static_cast<int>(list.size());
    if (index < 0 || index >= n)
        return c;
    const int p = list[index];
    if (n < 3) {
        c.Pages = {index > 0 ? list[index - 1] : 0, p, index + 1 < n ? list[index + 1] : 0};
        c.Active = 1;
    } else if (index == 0) {
        c.Pages = {p, list[1], list[2]};
        c.Active = 0;
    } else if (index == n - 1) {
        c.Pages = {list[n - 3], list[n - 2], p};
        c.Active = 2;
    } else {
        c.Pages = {list[index - 1], p, list[index + 1]};
        c.Active = 1;
    }
    return c;
}

TCarousel::TMove TCarousel::Back(const QList<int>& list)
{
    TMove m;
    if (Active == 0 || Pages[static_cast<size_t>(Active - 1)] == 0)
        return m;
    m.Moved = true;
    --Active;
    if (Active == 0) {
        // The photo is found by value in the list. If it is the first photo, the left page stays
        // in front and nothing reloads. Example: {8,9,4} with 8 in front becomes {7,8,9} with 8 in
        // the centre, and page 0 is reloaded.
        const qsizetype at = list.indexOf(Pages[0]);
        if (at > 0) {
            // The right page comes round to the left end with the predecessor.
            Pages = {list[at - 1], Pages[0], Pages[1]};
            Active = 1;
            m.Reloaded = 0;
        }
    }
    return m;
}

TCarousel::TMove TCarousel::Next(const QList<int>& list)
{
    TMove m;
    if (Active == 2 || Pages[static_cast<size_t>(Active + 1)] == 0)
        return m;
    m.Moved = true;
    ++Active;
    if (Active == 2) {
        // This mirrors Back: a right photo that is the last in the list stays in front with no
        // rotation.
        const qsizetype at = list.indexOf(Pages[2]);
        if (at >= 0 && at + 1 < list.size()) {
            Pages = {Pages[1], Pages[2], list[at + 1]};
            Active = 1;
            m.Reloaded = 2;
        }
    }
    return m;
}

QString NoteLine(const QString& note, const QString& empty)
{
    if (note.isEmpty())
        return empty;
    // Everything after the first newline is dropped from the line.
    const qsizetype br = note.indexOf(QLatin1Char('\n'));
    if (br >= 0)
        return note.left(br) + QStringLiteral("...");
    return note;
}

bool TimeIsSet(const QDateTime& time)
{
    static const QDateTime zero(QDate(1899, 12, 30), QTime(0, 0));
    return time.isValid() && time != zero;
}

QString TimeLine(const QDateTime& time, const QLocale& locale, const QString& empty)
{
    if (!TimeIsSet(time))
        return empty;
    return locale.toString(time.date(), QLocale::LongFormat) + QLatin1Char(' ')
           + locale.toString(time.time(), QLocale::LongFormat);
}

double FitZoom(int viewerWidth, int viewerHeight, int pictureWidth, int pictureHeight)
{
    if (pictureWidth <= 0 || pictureHeight <= 0)
        return 1.0;
    // The 10 pixels leave a 5-pixel margin on each side. Example: a 810×610 viewer and a 1600×1200
    // picture give min(0.5, 0.5) = 0.5. A viewer narrower than 10 pixels gives a negative value,
    // which is raised to MinZoom.
    const double z = std::min(static_cast<double>(viewerWidth - 10) / pictureWidth,
                              static_cast<double>(viewerHeight - 10) / pictureHeight);
    return std::max(z, MinZoom);
}

double ZoomIn(double scale, int pictureWidth)
{
    // The test uses the current shown width, so the last step can carry the width up to one step
    // past MaxZoomedWidth.
    if (pictureWidth * scale >= MaxZoomedWidth)
        return scale;
    return scale + ZoomStep;
}

double ZoomOut(double scale)
{
    if (scale <= MinZoom)
        return scale;
    return std::max(scale - ZoomStep, MinZoom);
}

double PinchZoom(double scale, int viewerWidth, double distance, double lastDistance)
{
    if (viewerWidth <= 0)
        return scale;
    // Example: fingers spreading 100 pixels further apart on a 500-wide viewer multiply the scale
    // by 600/500 = 1.2.
    const double z = scale * (viewerWidth + distance - lastDistance) / viewerWidth;
    return std::max(z, MinZoom);
}

} // namespace PhotoLogic
