#pragma once
// SVG documents read back with librsvg, which the program does not use:
// parsed, measured and rendered.

#include <optional>
#include <string>

#include "support/png_file.h"

namespace drawtest {

struct SvgFile {
  double widthMm = 0, heightMm = 0;  // the declared size, converted to mm
  double viewBox[4] = {0, 0, 0, 0};
  Pixels rendered;
};
// Parsed, measured and rendered into width × height pixels by librsvg;
// empty when it does not parse.
std::optional<SvgFile> readSvg(const std::string& path, int width, int height);

}  // namespace drawtest
