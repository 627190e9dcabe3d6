// SVG documents: renderers, recoloured drawing, and generators that write
// a drawing as an SVG document.

#include "bridge/painting.h"

using namespace varnel;

namespace {

// The drawing of a document of black on transparent, in colour c: black
// becomes c, white (and what was never drawn) transparent, and greys blend
// from c towards white; opaque wherever the document drew.
QImage recoloured(QSvgRenderer& renderer, int width, int height, const QColor& c) {
  QImage image(width, height, QImage::Format_ARGB32);
  image.fill(0xFFFFFFFFu);
  {
    QPainter p(&image);
    renderer.render(&p, QRectF(0, 0, width, height));
  }
  // Opaque where the drawing is not exactly white.
  QImage mask = image.createMaskFromColor(0xFFFFFFFFu, Qt::MaskOutColor)
                    .convertToFormat(QImage::Format_Grayscale8);
  mask.reinterpretAsFormat(QImage::Format_Alpha8);
  // Each channel v becomes 255 − (255 − v)(255 − c)/255.
  image.invertPixels(QImage::InvertRgb);
  {
    QPainter p(&image);
    p.setCompositionMode(QPainter::CompositionMode_Multiply);
    p.fillRect(image.rect(), QColor(255 - c.red(), 255 - c.green(), 255 - c.blue(), 255));
  }
  image.invertPixels(QImage::InvertRgb);
  {
    QPainter p(&image);
    p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    p.drawImage(0, 0, mask);
  }
  return image;
}

}  // namespace

_QtSvgRenderer* QtCreateSvgRenderer(const char* data, int length) noexcept {
  auto* renderer = new QSvgRenderer;
  if (data && length > 0) renderer->load(QByteArray(data, length));
  return reinterpret_cast<_QtSvgRenderer*>(renderer);
}

// An invalid document has no size: 0 × 0 (the toolkit would say −1 × −1).
void QtSvgRendererGetDefaultSize(_QtSvgRenderer* renderer, double* width, double* height) noexcept {
  if (!renderer) return;
  QSvgRenderer* r = qSvgRenderer(renderer);
  const QSize size = r->isValid() ? r->defaultSize() : QSize(0, 0);
  if (width) *width = size.width();
  if (height) *height = size.height();
}

void QtPainterDrawSvg(_QtPainter* painter, double x, double y, double width, double height,
                      _QtSvgRenderer* renderer) noexcept {
  if (!painter || !renderer) return;
  const int w = wholePixels(width), h = wholePixels(height);
  if (w <= 0 || h <= 0) return;
  QPainter* p = qPainter(painter);
  const QRectF target(x, y, width, height);
  // The pen's alpha decides only this: opaque black draws the document as it is.
  const QColor c = p->pen().color();
  if (c.rgba() == 0xFF000000u) {
    qSvgRenderer(renderer)->render(p, target);
    return;
  }
  p->drawImage(target, recoloured(*qSvgRenderer(renderer), w, h, c));
}

_QtSvgGenerator* QtCreateSvgGenerator(_QtBuffer* buffer, int width, int height) noexcept {
  if (!buffer) return nullptr;
  auto* generator = new QSvgGenerator;
  generator->setOutputDevice(qBuffer(buffer));
  generator->setSize(QSize(width, height));
  generator->setResolution(144);
  generator->setViewBox(QRect(0, 0, width, height));
  return reinterpret_cast<_QtSvgGenerator*>(generator);
}
