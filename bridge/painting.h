#pragma once
// The value handles of painting: each is one heap toolkit object.
// _QtPaintDevice is the QPaintDevice part of a widget (its second base, at
// an address of its own), an image or an SVG generator (both at offset 0).

#include <QBuffer>
#include <QFont>
#include <QGlyphRun>
#include <QIcon>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QRawFont>
#include <QSvgGenerator>
#include <QSvgRenderer>
#include <cmath>

#include "bridge/varnel.h"

namespace varnel {

inline QPainter* qPainter(_QtPainter* p) {
  return reinterpret_cast<QPainter*>(p);
}
inline QPaintDevice* qPaintDevice(_QtPaintDevice* d) {
  return reinterpret_cast<QPaintDevice*>(d);
}
inline QFont* qFont(_QtFont* f) {
  return reinterpret_cast<QFont*>(f);
}
inline QRawFont* qRawFont(_QtRawFont* f) {
  return reinterpret_cast<QRawFont*>(f);
}
inline QGlyphRun* qGlyphRun(_QtGlyphRun* r) {
  return reinterpret_cast<QGlyphRun*>(r);
}
inline QImage* qImage(_QtImage* i) {
  return reinterpret_cast<QImage*>(i);
}
inline QBuffer* qBuffer(_QtBuffer* b) {
  return reinterpret_cast<QBuffer*>(b);
}
inline QIcon* qIcon(_QtIcon* i) {
  return reinterpret_cast<QIcon*>(i);
}
inline QSvgRenderer* qSvgRenderer(_QtSvgRenderer* r) {
  return reinterpret_cast<QSvgRenderer*>(r);
}
inline QSvgGenerator* qSvgGenerator(_QtSvgGenerator* g) {
  return reinterpret_cast<QSvgGenerator*>(g);
}

// A target size in whole pixels: halves away from zero.
inline int wholePixels(double size) {
  return static_cast<int>(std::lround(size));
}

}  // namespace varnel
