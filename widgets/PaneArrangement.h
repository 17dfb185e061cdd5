#pragma once

#include <QRect>
#include <QSize>

/// Where a style window puts its settings pages and its preview. Wide
/// enough, the pages stand at the left and the preview fills the rest;
/// otherwise the pages stand on top and the preview fills what is left
/// when the window is tall enough, or follows below at a fixed height (the
/// content then scrolls).
struct TPaneRule
{
    int WideWidth;          ///< from this width the pages stand beside the preview
    int PagesWidth;         ///< their width then
    int PagesHeight;        ///< narrow: the pages' height on top
    int TallHeight;         ///< narrow and this high: the preview fills the rest
    int ShortPreviewHeight; ///< narrow and lower: the preview's height below the pages
};

struct TPaneArrangement
{
    QSize Content;  ///< the scrolled content
    QRect Pages;
    QRect Preview;
};

/// The arrangement for a scroll area `outerWidth` wide whose viewport is
/// `viewport`. The choice goes by the outer width, so that a scroll bar
/// shown by the narrow arrangement cannot keep the window narrow.
TPaneArrangement ArrangePanes(const TPaneRule& rule, int outerWidth, QSize viewport);
