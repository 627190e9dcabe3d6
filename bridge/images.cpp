// Images, in-memory buffers and PNG output.

#include "bridge/painting.h"
#include "bridge/png_encode.h"
#include "bridge/strings.h"

using namespace varnel;

_QtImage* QtCreateImage(int width, int height) noexcept {
  auto* image = new QImage(width, height, QImage::Format_ARGB32);
  image->fill(0);
  return reinterpret_cast<_QtImage*>(image);
}

// Also exported as QtDeleteSvgGenerator: images and generators are deleted
// alike, through their QPaintDevice, which both have at offset 0.
void QtDeleteImage(_QtImage* image) noexcept {
  delete reinterpret_cast<QPaintDevice*>(image);
}

// The whole PNG or nothing: the image is encoded first, and after any
// failure (an empty image, a buffer that will not open) the buffer is left
// empty, so that the exporter can tell.
void QtImageWritePNG(_QtImage* image, _QtBuffer* buffer) noexcept {
  if (!buffer) return;
  QBuffer* out = qBuffer(buffer);
  QByteArray png;
  bool encoded = false;
  if (image) encoded = encodePng(*qImage(image), &png);
  if (encoded && out->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    const bool written = out->write(png) == png.size();
    out->close();
    if (written) return;
  }
  out->buffer().clear();
  if (out->isOpen()) out->seek(0);
}

void QtPainterDumpImage(_QtPainter* painter, _QtImage* image, int width, int height) noexcept {
  if (painter && image) qPainter(painter)->drawImage(QRectF(0, 0, width, height), *qImage(image));
}

_QtBuffer* QtCreateBuffer() noexcept {
  return reinterpret_cast<_QtBuffer*>(new QBuffer);
}

// Also exported as QtDeleteSvgRenderer: buffers and renderers are deleted
// alike, through their QObject, which both have at offset 0.
void QtDeleteBuffer(_QtBuffer* buffer) noexcept {
  delete reinterpret_cast<QObject*>(buffer);
}

_QtByteArray* QtBufferGetContent(_QtBuffer* buffer) noexcept {
  return newByteArray(buffer ? qBuffer(buffer)->data() : QByteArray());
}
