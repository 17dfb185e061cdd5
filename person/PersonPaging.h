#pragma once

#include <QStringList>

/// How a paged list of search results (the person picker, the persons list)
/// looks for a number of candidates and a requested first position: pages of
/// `PageSize`, a page list "1 - 10", "11 - 20", "21 - 25", previous/next.
struct TPageView {
    static constexpr int PageSize = 10;
    /// Position of the first shown candidate (a start beyond the end moves
    /// to the last page; below zero to the first).
    int Start = 0;
    /// Number of rows shown from Start.
    int Shown = 0;
    /// Start of the last page (0 without candidates).
    int LastStart = 0;
    /// One entry per page, and the entry of Start.
    QStringList PageTexts;
    int PageIndex = 0;
    /// The pager shows with more than one page.
    bool PagerVisible = false;
    bool PreviousEnabled = false;
    bool NextEnabled = false;
};

/// The view of `candidates` results when the list should start at `start`.
TPageView MakePageView(int candidates, int start);
