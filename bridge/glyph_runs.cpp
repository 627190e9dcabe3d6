// Raw fonts from font-file bytes, and glyph runs laid out by their advances.

#include <QVector>

#include "bridge/painting.h"
#include "bridge/strings.h"

using namespace varnel;

_QtRawFont* QtCreateRawFont(const char* data, int length, double pixelSize) noexcept {
  // The bytes stay the caller's: they must outlive the font and its runs.
  QRawFont* font = data && length > 0 ? new QRawFont(QByteArray::fromRawData(data, length),
                                                     pixelSize, QFont::PreferNoHinting)
                                      : new QRawFont;
  return reinterpret_cast<_QtRawFont*>(font);
}

void QtDeleteRawFont(_QtRawFont* font) noexcept {
  delete qRawFont(font);
}

void QtRawFontSetSize(_QtRawFont* font, double pixelSize) noexcept {
  if (font) qRawFont(font)->setPixelSize(pixelSize);
}

// The glyphs of the text, each placed at the sum of the advances before it;
// the program has chosen its glyphs already, so no shaping and no kerning.
_QtGlyphRun* QtCreateGlyphRun(_QtString* text, _QtRawFont* font) noexcept {
  if (!font) return nullptr;
  auto* run = new QGlyphRun;
  const QRawFont& raw = *qRawFont(font);
  run->setRawFont(raw);
  const QVector<quint32> glyphs = raw.glyphIndexesForString(textOf(text));
  const QVector<QPointF> advances = raw.advancesForGlyphIndexes(glyphs);
  QVector<QPointF> positions;
  positions.reserve(glyphs.size());
  QPointF at(0, 0);
  for (const QPointF& advance : advances) {
    positions.append(at);
    at += advance;
  }
  run->setGlyphIndexes(glyphs);
  run->setPositions(positions);
  return reinterpret_cast<_QtGlyphRun*>(run);
}

void QtDeleteGlyphRun(_QtGlyphRun* run) noexcept {
  delete qGlyphRun(run);
}

void QtGlyphRunGetBoundingRect(_QtGlyphRun* run, double* x, double* y, double* width,
                               double* height) noexcept {
  if (!run) return;
  const QRectF r = qGlyphRun(run)->boundingRect();
  if (x) *x = r.x();
  if (y) *y = r.y();
  if (width) *width = r.width();
  if (height) *height = r.height();
}

void QtGlyphRunSetStrikeOut(_QtGlyphRun* run, int flag) noexcept {
  if (run) qGlyphRun(run)->setStrikeOut(flag != 0);
}

// A struck-out run gets a line of its own, 2 wide at 0.55 of its box, never
// the font's strike-out.
void QtPainterDrawGlyphRun(_QtPainter* painter, double x, double y, _QtGlyphRun* run) noexcept {
  if (!painter || !run) return;
  QPainter* p = qPainter(painter);
  QGlyphRun* r = qGlyphRun(run);
  const bool struck = r->strikeOut();
  r->setStrikeOut(false);
  p->drawGlyphRun(QPointF(x, y), *r);
  if (!struck) return;
  r->setStrikeOut(true);
  const QPen saved = p->pen();
  QPen line = saved;
  line.setWidthF(2);
  p->setPen(line);
  const QRectF b = r->boundingRect();
  const double at = y + b.y() + 0.55 * b.height();
  p->drawLine(QLineF(x + b.x(), at, x + b.x() + b.width(), at));
  p->setPen(saved);
}
