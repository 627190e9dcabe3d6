#pragma once
// Reading back what the painter wrote, with decoders the program does not
// use: libpng for PNG files, librsvg for SVG documents. The files live in a
// temporary folder of the test process.

#include <cstdint>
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

// A folder of its own under /tmp, removed with everything in it.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // Writes the bytes into the file of that name; returns its path.
  std::string write(const std::string& name, const std::string& bytes) const;

 private:
  std::string path_;
};

struct PngFile {
  int bitDepth = 0;
  int colorType = 0;  // 6 is RGBA
  Pixels pixels;
};
// Empty when libpng cannot read the file.
std::optional<PngFile> readPng(const std::string& path);

struct SvgFile {
  double widthMm = 0, heightMm = 0;  // the declared size, converted to mm
  double viewBox[4] = {0, 0, 0, 0};
  Pixels rendered;
};
// Parsed, measured and rendered into width × height pixels by librsvg;
// empty when it does not parse.
std::optional<SvgFile> readSvg(const std::string& path, int width, int height);

}  // namespace drawtest
