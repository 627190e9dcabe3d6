#pragma once
// The outline that the toolkit's stroker makes of an open polyline with a
// solid pen, bevel joins and square caps, built without the stroker's
// general machinery (angles by atan2, lines objects per join): filled
// with the winding rule it paints the same pixels as the stroke.

#include <QPointF>
#include <vector>

namespace varnel {

// Appends to `xy` (x, y pairs, one closed contour) the outline of the
// polyline points[0 .. count − 1] stroked `width` wide; returns false and
// appends nothing when the polyline is one this outline does not cover (a
// closed one, or one without any segment).
bool bevelSquareOutline(const QPointF* points, int count, double width, std::vector<double>& xy);

}  // namespace varnel
