#pragma once
// Wide polylines with a point per column (a graph's curves), drawn in runs
// of columns, the runs spread over the paint workers when the painter's
// pixels can be reached.

#include <QImage>
#include <QPainter>
#include <QPointF>
#include <QVector>

namespace varnel {

// Draws the line with the painter's pen when it is one drawn in runs (x
// never decreasing, a pen wider than a pixel, no scaling) and says so;
// otherwise draws nothing and returns false.
bool drawWidePolyline(QPainter* p, const QVector<QPointF>& line);

// Strokes points[0..count) with the pen by filling an outline built here
// when the pen is the curves' own (solid, bevel joins, square caps) and the
// engine takes outlines, with the pixels of the toolkit's stroke; otherwise
// draws nothing and returns false.
bool fillStrokeOutline(QPainter* p, const QPen& pen, const QPointF* points, int count);

// The image the painter writes to when other painters can write the same
// pixels (else null), for other painting split over the paint workers.
const QImage* sharedPainterPixels(QPainter* p);

}  // namespace varnel
