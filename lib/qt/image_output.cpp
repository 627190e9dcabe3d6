#include "qt/image_output.h"

#include "qt/bridge_objects.h"
#include "qt/image_check.h"
#include "qt/native_text.h"

namespace qt {

std::string DataBuffer::Bytes() const {
  return consumeByteArray(QtBufferGetContent(ref));
}

DataBuffer CreateDataBuffer(const Pkg& pkg) {
  return DataBuffer{ownedBy(
      QtCreateBuffer(), [](_QtBuffer* b) { QtDeleteBuffer(b); }, pkg)};
}

namespace {

// Draws on a painter of the device; deleting the painter, before the
// bytes are taken, ends the painting (an SVG document is completed then).
void drawOn(_QtPaintDevice* device, const DrawFunction& draw) {
  TempPkg inner;
  draw(paintDevice(device, inner));
}

}  // namespace

util::Result<std::string> PaintSVG(int width, int height, const DrawFunction& draw) {
  std::string bytes;
  {
    TempPkg outer;
    // Released last first: the generator before the buffer it writes into.
    const DataBuffer buffer = CreateDataBuffer(outer);
    _QtSvgGenerator* generator = ownedBy(
        QtCreateSvgGenerator(buffer.ref, width, height),
        [](_QtSvgGenerator* g) { QtDeleteSvgGenerator(g); }, outer);
    drawOn(QtPaintDeviceFromSvgGenerator(generator), draw);
    bytes = buffer.Bytes();
  }
  if (!IsWholeSvg(bytes)) return {{}, util::MakeError("SVG画像を書き出せませんでした")};
  return {std::move(bytes), nullptr};
}

util::Result<std::string> PaintPNG(int width, int height, const DrawFunction& draw) {
  std::string bytes;
  if (width >= 1 && height >= 1) {
    TempPkg outer;
    // Released last first: the buffer before the image.
    _QtImage* image = ownedBy(
        QtCreateImage(width, height), [](_QtImage* i) { QtDeleteImage(i); }, outer);
    drawOn(QtPaintDeviceFromImage(image), draw);
    const DataBuffer buffer = CreateDataBuffer(outer);
    QtImageWritePNG(image, buffer.ref);
    bytes = buffer.Bytes();
  }
  if (!IsWholePng(bytes)) return {{}, util::MakeError("PNG画像を書き出せませんでした")};
  return {std::move(bytes), nullptr};
}

}  // namespace qt
