#pragma once
// PNG files read back with libpng, a decoder the program does not use:
// the stored bit depth and colour type, and the pixels as 8-bit RGBA, not
// premultiplied.

#include <optional>
#include <string>
#include <vector>

namespace drawtest {

struct Rgba {
  int r = 0, g = 0, b = 0, a = 0;
  friend bool operator==(const Rgba&, const Rgba&) = default;
};

struct Pixels {
  int width = 0;
  int height = 0;
  std::vector<Rgba> rgba;  // row by row, not premultiplied

  Rgba at(int x, int y) const { return rgba[static_cast<std::size_t>(y * width + x)]; }
  // Whether any pixel of the rows y0..y1 (inclusive) has ink.
  bool inkInRows(int y0, int y1) const;
};

struct PngFile {
  int bitDepth = 0;
  int colorType = 0;  // 6 is RGBA
  Pixels pixels;
};
// Empty when libpng cannot read the file, or the bytes.
std::optional<PngFile> readPng(const std::string& path);
std::optional<PngFile> decodePng(const std::string& bytes);
// 8-bit RGBA; false when the file cannot be written.
bool writePng(const std::string& path, const Pixels& pixels);

}  // namespace drawtest
