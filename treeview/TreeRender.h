#pragma once

#include <QImage>
#include <QString>

class TTreeViewHost;

/// Pictures of the drawn tree, exactly as drawn: the root node's rectangle
/// (width x height, times `scale`) with the root at the top-left corner,
/// over the tree background of the host's template. Used to share or print
/// a chart and to look at the drawing without a window.
namespace TreeRender {

/// The drawing as a picture; a null image without a root node or when the
/// picture would exceed 32767 pixels on a side or 2^31 bytes.
QImage RenderImage(TTreeViewHost& host, double scale);

/// Writes the drawing as an SVG file. Returns false when there is no root
/// node or the file cannot be written.
bool RenderSvg(TTreeViewHost& host, double scale, const QString& path);

} // namespace TreeRender
