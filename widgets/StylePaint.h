#pragma once

// Painting shared by the style editors.

#include <QColor>
#include <QPointF>
#include <QRectF>

class QPainter;
class QWidget;

/// A light/dark checkerboard behind translucent colours.
void PaintChecker(QPainter& p, const QRectF& r, double cell = 5);
/// The colour of an editor's thin frame, from its palette.
QColor FrameColor(const QWidget* w);
/// A small marker drawn on a strip: a white ring with a dark outline.
void PaintRing(QPainter& p, QPointF c, double r);
