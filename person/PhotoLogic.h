#pragma once

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>

#include <array>

/// The numbers and texts of the Photos page, without widgets.
namespace PhotoLogic {

/// Side of a thumbnail and the width a grid column asks for.
constexpr int ThumbnailCell = 128;
/// What "Zoom in" and "Zoom out" add to and take from the viewer's scale.
constexpr double ZoomStep = 0.05;
/// The viewer's scale never goes below this: "Zoom out" would otherwise
/// reach zero and then turn the picture over.
constexpr double MinZoom = 0.01;
/// "Zoom in" stops once the shown picture is this wide.
constexpr double MaxZoomedWidth = 10000;

/// The thumbnail grid for a usable width (the page's width without a shown
/// vertical scroll bar) and a number of tiles.
struct TGridGeometry
{
    int Columns = 0;  ///< trunc(usable width / 128), 0 when narrower than a thumbnail
    double Cell = 0;  ///< side of a square cell: usable width / columns, or the whole width
    int Height = 0;   ///< cell × ceil(tiles / columns), rounded up to whole pixels
};
TGridGeometry GridGeometry(int usableWidth, int tiles);

/// The three pages of the single viewer, left to right: the photo each
/// shows (0: the page is disabled) and which one is in front. Moves follow
/// the carousel rules: moving onto the left page when its photo has a
/// predecessor brings the right page round to the left end with that
/// predecessor (and the other way round), so the page in front is then the
/// centre one again. A move into a disabled page, or past an end page, is
/// refused. The list is the page's photo list in grid order.
struct TCarousel
{
    std::array<int, 3> Pages{};
    int Active = 1;

    /// The carousel opened on `list[index]` (nothing shown for an empty
    /// list or an index outside it).
    static TCarousel Open(const QList<int>& list, int index);

    /// What a move did: whether it happened, and which page (left-to-right
    /// index, after the move) was brought round and must load its new
    /// photo; -1 when none was.
    struct TMove
    {
        bool Moved = false;
        int Reloaded = -1;
    };
    TMove Back(const QList<int>& list);
    TMove Next(const QList<int>& list);

    int ActivePhoto() const { return Pages[static_cast<size_t>(Active)]; }
};

/// The note line of a page: `empty` (the "Edit description" text) for an
/// empty note, the first line followed by "..." for a note of several lines
/// ("\n" separated), else the note.
QString NoteLine(const QString& note, const QString& empty);

/// Whether a stored taken time counts as set: valid and not the zero of the
/// stored date-time values (30 December 1899, midnight).
bool TimeIsSet(const QDateTime& time);
/// The time line of a page: the locale's long date and long time joined by
/// " ", or `empty` (the "Edit time" text) when the time is not set.
QString TimeLine(const QDateTime& time, const QLocale& locale, const QString& empty);

/// The scale that fits a picture into a viewer with 5 pixels to spare on
/// every side: min((width − 10) / picture width, (height − 10) / picture
/// height), at least MinZoom; 1 for an empty picture.
double FitZoom(int viewerWidth, int viewerHeight, int pictureWidth, int pictureHeight);
/// "Zoom in": + ZoomStep while the picture is shown narrower than
/// MaxZoomedWidth pixels, else unchanged.
double ZoomIn(double scale, int pictureWidth);
/// "Zoom out": − ZoomStep, but not below MinZoom (a scale already below it
/// stays as it is).
double ZoomOut(double scale);
/// One update of a pinch: the scale times (width + distance − previous
/// distance) / width, kept at MinZoom or above.
double PinchZoom(double scale, int viewerWidth, double distance, double lastDistance);

} // namespace PhotoLogic
