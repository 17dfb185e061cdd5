/*
 * Derives the pager state from a candidate count and a wanted start; a negative count counts as
 * none.
 */
#include "person/PersonPaging.h"

#include <algorithm>

TPageView MakePageView(int candidates, int start)
{
    constexpr int size = TPageView::PageSize;
    TPageView v;
    const int n = std::max(candidates, 0);
    v.LastStart = n > 0 ? (n - 1) / size * size : 0;
    // With 25 candidates LastStart is 20; a start of 30 moves to 20, shows 5 rows and lists three
    // pages.
    v.Start = start > n - 1 ? v.LastStart : std::max(start, 0);
    v.Shown = std::min(size, n - v.Start);
    for (int s = 0; s <= v.LastStart && n > 0; s += size)
        v.PageTexts << QStringLiteral("%1 - %2").arg(s + 1).arg(std::min(s + size, n));
    v.PageIndex = v.Start / size;
    v.PagerVisible = n > size;
    v.PreviousEnabled = v.Start > 0;
    v.NextEnabled = v.Start < v.LastStart;
    return v;
}
