/*
 * Computes where the pages and the preview go in a viewport, choosing the side-by-side or stacked
 * layout from the rule.
 */
#include "widgets/PaneArrangement.h"

#include <algorithm>

TPaneArrangement ArrangePanes(const TPaneRule& rule, int outerWidth, QSize viewport)
{
    const int W = viewport.width();
    const int H = viewport.height();
    TPaneArrangement a;
    if (outerWidth >= rule.WideWidth) {
        a.Content = QSize(W, H);
        a.Pages = QRect(0, 0, rule.PagesWidth, H);
        // Clamped at 0 when the viewport is narrower than the pages.
        a.Preview = QRect(rule.PagesWidth, 0, std::max(0, W - rule.PagesWidth), H);
    } else {
        // When the window is tall, the content is exactly H high: with H 700 and PagesHeight 300,
        // the preview gets 400 and nothing scrolls.
        const int previewHeight = H >= rule.TallHeight ? H - rule.PagesHeight : rule.ShortPreviewHeight;
        a.Content = QSize(W, rule.PagesHeight + previewHeight);
        a.Pages = QRect(0, 0, W, rule.PagesHeight);
        a.Preview = QRect(0, rule.PagesHeight, W, previewHeight);
    }
    return a;
}
