#pragma once
// Colours kept in HSLuv with integer components, so that documents store them
// exactly, and their 8-bit sRGB form for drawing.

#include <cstdint>
#include <nlohmann/json_fwd.hpp>

#include "util/error.h"

namespace util {

struct ColorRGB {
  std::uint8_t R = 0, G = 0, B = 0;
  std::uint8_t T = 0;  // transparency: alpha = 255 - T; 0 is opaque

  std::uint8_t A() const { return 255 - T; }
  ColorRGB Alpha(std::uint8_t a) const;
  // T = 255 - round(clamp(x, 0, 1) × 255).
  ColorRGB Opacity(double x) const;

  friend bool operator==(const ColorRGB&, const ColorRGB&) = default;
};

struct Color {
  std::uint16_t H = 0;  // hue, tenths of a degree, 0 to 3600
  std::uint16_t S = 0;  // saturation per mille, 0 to 1000
  std::uint16_t L = 0;  // lightness per mille, 0 to 1000
  std::uint8_t T = 0;   // transparency: alpha = 255 - T; 0 is opaque

  std::uint8_t A() const { return 255 - T; }
  Color Alpha(std::uint8_t a) const;
  Color Opacity(double x) const;
  // The opposite hue and the mirrored lightness, of the components clamped
  // to their ranges.
  Color Invert() const;
  // The sRGB form; components out of range are clamped first.
  ColorRGB Rgb() const;

  // One JSON string "H,S,L,T".
  void MarshalJSONTo(nlohmann::json& out) const;
  // Reads the string form written above: four numbers, anything after the
  // fourth ignored. The values are not range-checked (drawing clamps them).
  // On an error the colour is unchanged.
  Err UnmarshalJSONFrom(const nlohmann::json& token);

  friend bool operator==(const Color&, const Color&) = default;
};

// {min(h, 3600), min(s, 1000), min(l, 1000), 255 - a}.
Color Hsluv(std::uint16_t h, std::uint16_t s, std::uint16_t l, std::uint8_t a);

// The colour 0xRRGGBB, opaque.
ColorRGB RgbHex(std::uint32_t v);

inline std::uint16_t clampN(std::uint16_t v, std::uint16_t n) {
  return v < n ? v : n;
}
// x limited to [0, 1]; a NaN counts as 0.
double clamp1(double x);
inline double div1(std::int64_t v, std::int64_t n) {
  return clamp1(static_cast<double>(v) / n);
}
// clamp1(x) × n rounded to the nearest integer, halves away from zero.
std::uint16_t round1(double x, std::uint16_t n);
inline std::uint8_t roundb1(double x) {
  return static_cast<std::uint8_t>(round1(x, 255));
}

}  // namespace util
