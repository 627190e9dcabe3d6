/*
 * Gives drawing tests real pixels to check: a draw function is painted to PNG bytes, which go
 * through a file in a temporary folder and are decoded again, and the result can be reduced to the
 * box holding ink.
 */
#include "qt/drawing/drawing_fixture.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace drawtest {

const std::string& dejaVuSans() {
  // If the initialiser throws, the static stays unset and the next call tries again.
  static const std::string* bytes = [] {
    std::ifstream in("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
    if (!in) throw std::runtime_error("DejaVu Sans is not installed (fonts-dejavu-core)");
    return new std::string(std::istreambuf_iterator<char>(in), {});
  }();
  return *bytes;
}

Pixels drawPng(int width, int height, const qt::DrawFunction& draw) {
  util::Result<std::string> png = qt::PaintPNG(width, height, draw);
  EXPECT_EQ(png.err, nullptr);
  TempFolder folder;
  std::optional<PngFile> file = readPng(folder.write("drawn.png", png.value));
  EXPECT_TRUE(file.has_value());
  return file ? file->pixels : Pixels{};
}

InkBox inkBox(const Pixels& p) {
  // Starts inside out, so the first inked pixel sets all four sides; right stays -1 without ink.
  InkBox box{p.width, p.height, -1, -1};
  for (int y = 0; y < p.height; ++y) {
    for (int x = 0; x < p.width; ++x) {
      if (p.at(x, y).a == 0) continue;
      box.left = std::min(box.left, x);
      box.top = std::min(box.top, y);
      box.right = std::max(box.right, x);
      box.bottom = std::max(box.bottom, y);
    }
  }
  if (box.right < 0) return InkBox{};
  return box;
}

}  // namespace drawtest
