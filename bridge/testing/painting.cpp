/*
 * Opens the library's painting handles as the Qt objects behind them and copies out plain values
 * for tests to compare. It also strokes a reference polyline and makes an opaque image to paint
 * on. Fonts, glyph runs and painters are used in place and stay with their owner.
 */
#include "bridge/testing/painting.h"

#include <QFont>
#include <QGlyphRun>
#include <QPainter>
#include <QImage>
#include <QRawFont>
#include <QVector>

namespace varnel_testing {

FontInfo fontOf(_QtFont* font) {
  const QFont& f = *reinterpret_cast<QFont*>(font);
  // The point size is -1 for a font whose size was set in pixels.
  return {f.family().toStdString(), f.pointSize(), f.weight(), static_cast<int>(f.style())};
}

std::vector<uint32_t> glyphIndexes(_QtGlyphRun* run) {
  const QVector<quint32> glyphs = reinterpret_cast<QGlyphRun*>(run)->glyphIndexes();
  return {glyphs.begin(), glyphs.end()};
}

std::vector<std::pair<double, double>> glyphPositions(_QtGlyphRun* run) {
  std::vector<std::pair<double, double>> out;
  for (const QPointF& p : reinterpret_cast<QGlyphRun*>(run)->positions()) {
    out.emplace_back(p.x(), p.y());
  }
  return out;
}

bool isStruckOut(_QtGlyphRun* run) {
  return reinterpret_cast<QGlyphRun*>(run)->strikeOut();
}

double rawFontPixelSize(_QtRawFont* font) {
  const QRawFont& f = *reinterpret_cast<QRawFont*>(font);
  return f.isValid() ? f.pixelSize() : 0;
}

std::string rawFontFamily(_QtRawFont* font) {
  return reinterpret_cast<QRawFont*>(font)->familyName().toStdString();
}

void strokeWholePolyline(_QtPainter* painter, const double* points, int count) {
  QVector<QPointF> line;
  // The array holds x and y in turn, so it needs 2 * count values: a count of 2 reads points[0] to
  // points[3].
  for (int i = 0; i < count; ++i) line.append(QPointF(points[2 * i], points[2 * i + 1]));
  reinterpret_cast<QPainter*>(painter)->drawPolyline(line.constData(), count);
}

_QtPaintDevice* createViewSurface(int width, int height) {
  auto* image = new QImage(width, height, QImage::Format_RGB32);
  image->fill(Qt::white);
  // The handle carries the address of the QPaintDevice part, so the cast to that base must come
  // first.
  return reinterpret_cast<_QtPaintDevice*>(static_cast<QPaintDevice*>(image));
}

void deleteViewSurface(_QtPaintDevice* surface) {
  // Takes the same steps backwards, so it accepts just surfaces that are a QImage, as
  // createViewSurface makes them.
  delete static_cast<QImage*>(reinterpret_cast<QPaintDevice*>(surface));
}

}  // namespace varnel_testing
