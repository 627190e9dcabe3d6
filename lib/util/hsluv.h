#pragma once
// The HSLuv colour space (a perceptually uniform hue, saturation and
// lightness over CIELUV), converted to sRGB by the published algorithm.

namespace util {

struct Rgb01 {
  double r, g, b;  // sRGB, nominally in [0, 1]
};

// hue in degrees [0, 360], saturation and lightness in [0, 100].
Rgb01 HsluvToRgb(double hue, double saturation, double lightness);

}  // namespace util
