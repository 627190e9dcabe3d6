#pragma once
// Wide polylines with a point per column (a graph's curves), drawn in runs
// of columns, the runs spread over the paint workers when the painter's
// pixels can be reached.

#include <QPainter>
#include <QPointF>
#include <QVector>

namespace varnel {

// Draws the line with the painter's pen when it is one drawn in runs (x
// never decreasing, a pen wider than a pixel, no scaling) and says so;
// otherwise draws nothing and returns false.
bool drawWidePolyline(QPainter* p, const QVector<QPointF>& line);

}  // namespace varnel
