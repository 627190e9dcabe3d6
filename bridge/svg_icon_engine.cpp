/*
 * Draws an icon from a shared SVG document, straight onto a painter or into a fresh transparent
 * image. Both ways first ask for the fitted rectangle, which makes the document parse itself, and
 * draw nothing when that rectangle is empty.
 */
#include "bridge/svg_icon_engine.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>

QSvgRenderer& SvgIconDocument::renderer() {
  std::call_once(parsed_, [this] {
    renderer_ = std::make_unique<QSvgRenderer>();
    if (!bytes_.isEmpty()) renderer_->load(bytes_);
    // The renderer holds the parsed document by now, and the once flag keeps later calls from
    // reading the text again.
    bytes_.clear();
  });
  return *renderer_;
}

QRect SvgIconEngine::fitted(const QRect& target) const {
  const QSvgRenderer& renderer = document_->renderer();
  const QSize size = renderer.isValid() ? renderer.defaultSize() : QSize();
  const int dw = size.width(), dh = size.height();
  if (dw <= 0 || dh <= 0) return QRect();
  const int x = target.x(), y = target.y(), w = target.width(), h = target.height();
  if (dw < dh) {
    const int fw = h * dw / dh;
    return QRect(x + (w - fw) / 2, y, fw, h);
  }
  // A 100 × 50 document in a 32 × 32 target at the origin gets height 32 * 50 / 100 = 16 and
  // starts at y = 8.
  const int fh = w * dh / dw;
  return QRect(x, y + (h - fh) / 2, w, fh);
}

void SvgIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) {
  const QRect r = fitted(rect);
  if (!r.isEmpty()) document_->renderer().render(painter, r);
}

// The disabled look: half the alpha, and a grey of the colour's weighted
// brightness.
QPixmap SvgIconEngine::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) {
  QImage image(size, QImage::Format_ARGB32);
  image.fill(0);
  const QRect r = fitted(QRect(QPoint(0, 0), size));
  if (!r.isEmpty()) {
    QPainter p(&image);
    document_->renderer().render(&p, r);
  }
  if (mode == QIcon::Disabled) {
    for (int y = 0; y < image.height(); ++y) {
      auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
      for (int x = 0; x < image.width(); ++x) {
        const QRgb c = line[x];
        // The weights add up to 32, so white stays 255, while pure green becomes 16 * 255 / 32 =
        // 127.
        const int k = (11 * qRed(c) + 16 * qGreen(c) + 5 * qBlue(c)) / 32;
        line[x] = qRgba(k, k, k, qAlpha(c) / 2);
      }
    }
  }
  return QPixmap::fromImage(image, Qt::NoFormatConversion);
}
