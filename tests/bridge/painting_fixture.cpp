#include "painting_fixture.h"

#include <fstream>
#include <iterator>

namespace bridgetest {

const std::string& FontBytes() {
  static const std::string bytes = [] {
    std::ifstream in(kFontFile, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }();
  return bytes;
}

Canvas::Canvas(int width, int height)
    : image_(QtCreateImage(width, height)),
      painter_(QtCreatePainter(QtPaintDeviceFromImage(image_))) {}

Canvas::~Canvas() {
  QtDeletePainter(painter_);
  QtDeleteImage(image_);
}

varnel_testing::Image Canvas::Finish() {
  QtDeletePainter(painter_);
  painter_ = nullptr;
  return varnel_testing::imageOf(image_);
}

Ink InkOf(const varnel_testing::Image& image) {
  Ink ink;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      if (image.at(x, y).alpha == 0) continue;
      if (ink.left < 0 || x < ink.left) ink.left = x;
      if (ink.top < 0) ink.top = y;
      if (x + 1 > ink.right) ink.right = x + 1;
      ink.bottom = y + 1;
    }
  }
  return ink;
}

}  // namespace bridgetest
