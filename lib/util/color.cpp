#include "util/color.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "util/hsluv.h"
#include "util/json_string.h"

namespace util {

double clamp1(double x) {
  // A NaN would make the rounding below undefined; it counts as 0.
  if (!(x > 0)) return 0;
  return x > 1 ? 1 : x;
}

std::uint16_t round1(double x, std::uint16_t n) {
  return static_cast<std::uint16_t>(std::round(clamp1(x) * n));
}

namespace {

template <class C>
C withAlpha(C c, std::uint8_t a) {
  c.T = 255 - a;
  return c;
}

}  // namespace

ColorRGB ColorRGB::Alpha(std::uint8_t a) const {
  return withAlpha(*this, a);
}

ColorRGB ColorRGB::Opacity(double x) const {
  return Alpha(roundb1(x));
}

Color Color::Alpha(std::uint8_t a) const {
  return withAlpha(*this, a);
}

Color Color::Opacity(double x) const {
  return Alpha(roundb1(x));
}

Color Color::Invert() const {
  // A document may hold components above their ranges; they are drawn
  // clamped, so the opposite is taken of what is drawn. Mirroring a raw
  // lightness above 1000 would wrap round and give the same colour back.
  return Color{static_cast<std::uint16_t>((clampN(H, 3600) + 1800) % 3600), S,
               static_cast<std::uint16_t>(1000 - clampN(L, 1000)), T};
}

ColorRGB Color::Rgb() const {
  const Rgb01 c = HsluvToRgb(360 * div1(H, 3600), 100 * div1(S, 1000), 100 * div1(L, 1000));
  return ColorRGB{roundb1(c.r), roundb1(c.g), roundb1(c.b), T};
}

Color Hsluv(std::uint16_t h, std::uint16_t s, std::uint16_t l, std::uint8_t a) {
  return Color{clampN(h, 3600), clampN(s, 1000), clampN(l, 1000),
               static_cast<std::uint8_t>(255 - a)};
}

ColorRGB RgbHex(std::uint32_t v) {
  return ColorRGB{static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8),
                  static_cast<std::uint8_t>(v), 0};
}

void Color::MarshalJSONTo(nlohmann::json& out) const {
  out = std::to_string(H) + "," + std::to_string(S) + "," + std::to_string(L) + "," +
        std::to_string(T);
}

namespace {

// Scans an unsigned decimal after optional blanks, as "%d" does, into a field
// whose largest value is max; advances s past it.
Err scanField(std::string_view& s, unsigned max, unsigned& out) {
  std::size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  if (i == s.size()) return MakeError("unexpected EOF");
  const std::size_t start = i;
  unsigned long long v = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
    if (v <= max) v = v * 10 + static_cast<unsigned>(s[i] - '0');
    ++i;
  }
  if (i == start) return MakeError("expected integer");
  if (v > max) {
    return MakeError("unsigned integer overflow on token " +
                     std::string(s.substr(start, i - start)));
  }
  out = static_cast<unsigned>(v);
  s.remove_prefix(i);
  return nullptr;
}

}  // namespace

Err Color::UnmarshalJSONFrom(const nlohmann::json& token) {
  auto [text, err] = JsonString(token);
  if (err) return err;
  std::string_view s = text;
  // As "%d,%d,%d,%d" scans: text after the fourth number is ignored and the
  // values are kept unclamped, so every document that opened before opens.
  unsigned parts[4] = {};
  for (int i = 0; i < 4; ++i) {
    if (i > 0) {
      if (s.empty()) return MakeError("unexpected EOF");
      if (s[0] != ',') return MakeError("input does not match format");
      s.remove_prefix(1);
    }
    if (Err e = scanField(s, i < 3 ? 0xFFFF : 0xFF, parts[i])) return e;
  }
  H = static_cast<std::uint16_t>(parts[0]);
  S = static_cast<std::uint16_t>(parts[1]);
  L = static_cast<std::uint16_t>(parts[2]);
  T = static_cast<std::uint8_t>(parts[3]);
  return nullptr;
}

}  // namespace util
