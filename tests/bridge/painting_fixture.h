#pragma once
// Painting tests draw into the library's images offscreen and read the
// pixels through the test driver. Their font is DejaVu Sans.

#include <gtest/gtest.h>

#include <string>

#include "bridge/testing/images.h"
#include "bridge/varnel.h"
#include "toolkit_fixture.h"

namespace bridgetest {

inline constexpr const char* kFontFamily = "DejaVu Sans";
inline constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The bytes of the test font, alive for the whole run (raw fonts keep
// pointing at them).
const std::string& FontBytes();

// An image of the given size with a painter on it.
class Canvas {
 public:
  Canvas(int width, int height);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  _QtPainter* painter() const { return painter_; }
  _QtImage* image() const { return image_; }
  // Ends the painting and returns the pixels.
  varnel_testing::Image Finish();

 private:
  _QtImage* image_;
  _QtPainter* painter_;
};

// The smallest rectangle around the pixels with any alpha: x, y, right,
// bottom (exclusive); all -1 when there are none.
struct Ink {
  int left = -1, top = -1, right = -1, bottom = -1;
};
Ink InkOf(const varnel_testing::Image& image);

// The largest difference of any channel of any pixel (256 when the sizes
// differ), and how many pixels have any alpha.
int worstDifference(const varnel_testing::Image& a, const varnel_testing::Image& b);
int inkedPixels(const varnel_testing::Image& image);

// Fixes the number of painting threads for its lifetime.
class PaintThreads {
 public:
  explicit PaintThreads(int n);
  ~PaintThreads();
  PaintThreads(const PaintThreads&) = delete;
  PaintThreads& operator=(const PaintThreads&) = delete;
};

class PaintingTest : public ToolkitTest {};

}  // namespace bridgetest
