/*
 * Draws offscreen and measures the result: finishing a canvas ends its painting and yields the
 * pixels that the ink and difference scans read. The thread count travels through an environment
 * variable, set while its guard object lives.
 */
#include "painting_fixture.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace bridgetest {

const std::string& FontBytes() {
  static const std::string bytes = [] {
    std::ifstream in(kFontFile, std::ios::binary);
    // Runs on the first call only; a file that cannot be opened gives an empty string.
    return std::string(std::istreambuf_iterator<char>(in), {});
  }();
  return bytes;
}

// image_ is declared before painter_, so it exists when the painter is created on it.
Canvas::Canvas(int width, int height)
    : image_(QtCreateImage(width, height)),
      painter_(QtCreatePainter(QtPaintDeviceFromImage(image_))) {}

Canvas::~Canvas() {
  QtDeletePainter(painter_);
  QtDeleteImage(image_);
}

varnel_testing::Image Canvas::Finish() {
  QtDeletePainter(painter_);
  // Keeps the destructor from deleting the painter a second time.
  painter_ = nullptr;
  return varnel_testing::imageOf(image_);
}

Ink InkOf(const varnel_testing::Image& image) {
  Ink ink;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      if (image.at(x, y).alpha == 0) continue;
      if (ink.left < 0 || x < ink.left) ink.left = x;
      // Rows run downwards, so the first inked one is the top; ink at (3, 4) alone gives 3, 4, 4,
      // 5.
      if (ink.top < 0) ink.top = y;
      if (x + 1 > ink.right) ink.right = x + 1;
      ink.bottom = y + 1;
    }
  }
  return ink;
}

int worstDifference(const varnel_testing::Image& a, const varnel_testing::Image& b) {
  // One above 255, the largest difference between 8-bit channels.
  if (a.width != b.width || a.height != b.height) return 256;
  int worst = 0;
  for (int y = 0; y < b.height; ++y) {
    for (int x = 0; x < b.width; ++x) {
      const varnel_testing::Pixel p = a.at(x, y), q = b.at(x, y);
      worst = std::max({worst, std::abs(p.red - q.red), std::abs(p.green - q.green),
                        std::abs(p.blue - q.blue), std::abs(p.alpha - q.alpha)});
    }
  }
  return worst;
}

int inkedPixels(const varnel_testing::Image& image) {
  return static_cast<int>(std::count_if(image.argb.begin(), image.argb.end(),
                                        [](std::uint32_t c) { return (c >> 24) != 0; }));
}

PaintThreads::PaintThreads(int n) {
  // The final 1 replaces a value already set.
  setenv("VARNEL_PAINT_THREADS", std::to_string(n).c_str(), 1);
}
PaintThreads::~PaintThreads() { unsetenv("VARNEL_PAINT_THREADS"); }

}  // namespace bridgetest
