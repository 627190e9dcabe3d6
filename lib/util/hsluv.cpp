/*
 * Turns an HSLuv colour into sRGB by way of chroma, CIELUV and XYZ. HsluvToRgb takes saturation as
 * a percentage of what maxChroma allows at that lightness and hue, then converts the result with
 * kM and fromLinear. Channels are not clamped, so rounding may leave one slightly outside 0 to 1.
 */
#include "util/hsluv.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace util {

namespace {

// XYZ (D65) to linear sRGB.
constexpr double kM[3][3] = {
    {3.240969941904521, -1.537383177570093, -0.498610760293},
    {-0.96924363628087, 1.87596750150772, 0.041555057407175},
    {0.055630079696993, -0.20397695888897, 1.056971514242878},
};
constexpr double kRefU = 0.19783000664283;
constexpr double kRefV = 0.46831999493879;
constexpr double kKappa = 903.2962962;
constexpr double kEpsilon = 0.0088564516;

// The largest chroma at lightness l and hue h (radians) that stays inside the
// sRGB gamut: the nearest of the six gamut boundary lines along the hue ray.
double maxChroma(double l, double h) {
  // 1560896 is 116 cubed, so sub2 equals lightnessToY(l): about 0.184 at l = 50.
  const double sub1 = std::pow(l + 16, 3) / 1560896;
  const double sub2 = sub1 > kEpsilon ? sub1 : l / kKappa;
  double best = std::numeric_limits<double>::infinity();
  for (const auto& m : kM) {
    // t is the channel's value on the line: 0 for empty, 1 for full.
    for (int t = 0; t < 2; ++t) {
      const double top1 = (284517 * m[0] - 94839 * m[2]) * sub2;
      const double top2 =
          (838422 * m[2] + 769860 * m[1] + 731718 * m[0]) * l * sub2 - 769860 * t * l;
      const double bottom = (632260 * m[2] - 126452 * m[1]) * sub2 + 126452 * t;
      const double slope = top1 / bottom, intercept = top2 / bottom;
      const double length = intercept / (std::sin(h) - slope * std::cos(h));
      // A negative length lies behind the ray's start; a NaN fails both tests.
      if (length >= 0 && length < best) best = length;
    }
  }
  return best;
}

double lightnessToY(double l) {
  return l <= 8 ? l / kKappa : std::pow((l + 16) / 116, 3);
}

double fromLinear(double c) {
  return c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
}

}  // namespace

Rgb01 HsluvToRgb(double hue, double saturation, double lightness) {
  if (lightness > 99.9999999) return {1, 1, 1};
  // Zero would divide by 13 * lightness below.
  if (lightness < 0.00000001) return {0, 0, 0};
  const double h = hue / 180 * std::numbers::pi;
  // With a largest chroma of 80, saturation 50 gives 40.
  const double chroma = maxChroma(lightness, h) / 100 * saturation;
  // LCh to CIELUV to XYZ.
  const double u = std::cos(h) * chroma, v = std::sin(h) * chroma;
  const double varU = u / (13 * lightness) + kRefU;
  const double varV = v / (13 * lightness) + kRefV;
  const double y = lightnessToY(lightness);
  // The divisor comes to -4 * varV, so x is 9 * y * varU / (4 * varV).
  const double x = -(9 * y * varU) / ((varU - 4) * varV - varU * varV);
  const double z = (9 * y - 15 * varV * y - varV * x) / (3 * varV);
  const double xyz[3] = {x, y, z};
  double rgb[3];
  for (int i = 0; i < 3; ++i) {
    rgb[i] = fromLinear(kM[i][0] * xyz[0] + kM[i][1] * xyz[1] + kM[i][2] * xyz[2]);
  }
  return {rgb[0], rgb[1], rgb[2]};
}

}  // namespace util
