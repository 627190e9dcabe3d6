/*
 * Holds the colour code to exact values: clamped construction, inversion, opacity, conversion to
 * RGB, the sequence of distinct colours and the text form in JSON. Colours compare whole, so T,
 * which counts transparency from 0 for opaque to 255, is part of each equality. Hue runs to 3600,
 * saturation and lightness to 1000. A stored colour may lie above these ranges, and the tests pin
 * down which operations clamp it and which pass it on.
 */
#include "util/color.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <utility>

#include "util/color_seq.h"
#include "util/json_string.h"

namespace {

using util::Color;
using util::ColorRGB;

TEST(Color, HsluvClampsAndInverts) {
  // The last argument is an alpha, stored the other way round as T: 255 becomes 0 here, and 55 on
  // the next line becomes 255 - 55 = 200.
  EXPECT_EQ(util::Hsluv(4000, 1200, 500, 255), (Color{3600, 1000, 500, 0}));
  EXPECT_EQ(util::Hsluv(10, 20, 30, 55), (Color{10, 20, 30, 200}));
  // Inverting turns the hue by half a circle and mirrors the lightness: 3000 + 1800 = 4800 wraps
  // to 1200, and 300 becomes 1000 - 300 = 700. Saturation and T stay as they are.
  EXPECT_EQ((Color{3000, 500, 300, 0}.Invert()), (Color{1200, 500, 700, 0}));
  EXPECT_EQ((Color{3600, 0, 0, 7}.Invert()), (Color{1800, 0, 1000, 7}));
  EXPECT_EQ(util::RgbHex(0x12AB34), (ColorRGB{0x12, 0xAB, 0x34, 0}));
}

// A document may hold components above their ranges: they are drawn
// clamped, and the inverse (the ink on a graph's background) is the inverse
// of what is drawn, not the same colour again.
TEST(Color, ComponentsAboveTheirRangesDrawAndInvertAsClamped) {
  const Color bright{9999, 1200, 1200, 3};
  EXPECT_EQ(bright.Rgb(), (Color{3600, 1000, 1000, 3}.Rgb()));
  EXPECT_EQ(bright.Rgb(), (ColorRGB{255, 255, 255, 3}));
  // Hue and lightness are clamped before they are inverted, so 9999 counts as 3600 and gives 1800,
  // and 1200 counts as 1000 and gives 0. The saturation is carried over unclamped.
  EXPECT_EQ(bright.Invert(), (Color{1800, 1200, 0, 3}));
  EXPECT_EQ(bright.Invert().Rgb(), (ColorRGB{0, 0, 0, 3}));
  // One step above the range shows the clamp: without it, 3601 would turn to 1801.
  EXPECT_EQ((Color{3601, 700, 500, 0}.Invert()), (Color{1800, 700, 500, 0}));
}

TEST(Color, AlphaAndOpacity) {
  const Color c{100, 200, 300, 0};
  EXPECT_EQ(c.Alpha(55).T, 200);
  EXPECT_EQ(c.Alpha(55).A(), 55);
  struct Case {
    double x;
    int t;
  } cases[] = {{0.5, 127}, {-1, 255}, {2, 0},
               {1, 0},     {0, 255},  {std::numeric_limits<double>::quiet_NaN(), 255}};
  for (const auto& k : cases) {
    // Half opacity is 127.5 of 255 and must come out as T 127. Values outside 0 to 1 clamp, and
    // NaN, which fails every ordered comparison, has to end as fully transparent.
    EXPECT_EQ(c.Opacity(k.x).T, k.t) << k.x;
    EXPECT_EQ(ColorRGB{}.Opacity(k.x).T, k.t) << k.x;
  }
}

// Reference values from an independent HSLuv implementation (Debian's
// python3-hsluv), rounded the same way.
struct Reference {
  int h, s, l, r, g, b;
};
constexpr Reference kReference[] = {
#include "hsluv_reference.inc"
};

TEST(Color, RgbMatchesTheReferenceHsluv) {
  for (const auto& ref : kReference) {
    // Braces refuse to narrow an int that is not a constant, hence the casts. The 9 is an
    // arbitrary T that must pass through the conversion unchanged.
    const Color c{static_cast<std::uint16_t>(ref.h), static_cast<std::uint16_t>(ref.s),
                  static_cast<std::uint16_t>(ref.l), 9};
    const ColorRGB want{static_cast<std::uint8_t>(ref.r), static_cast<std::uint8_t>(ref.g),
                        static_cast<std::uint8_t>(ref.b), 9};
    EXPECT_EQ(c.Rgb(), want) << ref.h << "," << ref.s << "," << ref.l;
  }
}

TEST(Color, RgbOfTheLightnessExtremes) {
  for (std::uint16_t h : {0, 1234, 3600}) {
    EXPECT_EQ((Color{h, 700, 0, 3}.Rgb()), (ColorRGB{0, 0, 0, 3}));
    EXPECT_EQ((Color{h, 700, 1000, 3}.Rgb()), (ColorRGB{255, 255, 255, 3}));
  }
  // Stored colours are not range-checked; out-of-range parts clamp.
  EXPECT_EQ((Color{9000, 9000, 9000, 0}.Rgb()), (ColorRGB{255, 255, 255, 0}));
}

TEST(ColorSeq, WalksTheHueAndSaturationTables) {
  // Starts at the last of the 30 indices, so the second call has to wrap to 0. The third uses
  // index 1, which leaves next at 2.
  util::ColorSeq seq{29, 600};
  const std::pair<int, int> want[] = {{3300, 400}, {50, 550}, {2450, 700}};
  for (const auto& [h, s] : want) {
    const Color c = seq.Next();
    EXPECT_EQ(c, (Color{static_cast<std::uint16_t>(h), static_cast<std::uint16_t>(s), 600, 0}));
  }
  EXPECT_EQ(seq.next, 2);
  // 30 distinct pairs, then it repeats.
  std::set<std::pair<int, int>> seen;
  // Thirty calls from index 2 go through 29, wrap and stop at 2 again. A repeated pair would leave
  // the set smaller than 30.
  for (int i = 0; i < 30; ++i) {
    const Color c = seq.Next();
    seen.emplace(c.H, c.S);
  }
  EXPECT_EQ(seen.size(), 30u);
  EXPECT_EQ(seq.next, 2);
  const util::ColorSeq random = util::Colors(500);
  EXPECT_GE(random.next, 0);
  EXPECT_LT(random.next, 30);
  EXPECT_EQ(random.l, 500);
}

TEST(ColorJson, WritesFourNumbers) {
  nlohmann::json out;
  Color{2450, 700, 500, 0}.MarshalJSONTo(out);
  EXPECT_EQ(out.dump(), "\"2450,700,500,0\"");
  Color back;
  EXPECT_EQ(back.UnmarshalJSONFrom(out), nullptr);
  EXPECT_EQ(back, (Color{2450, 700, 500, 0}));
}

TEST(ColorJson, ReadsWhatTheScannerAccepts) {
  struct Case {
    nlohmann::json token;
    const char* error;  // null: reads as want
    Color want;
  } cases[] = {
      {"1,2,3,4", nullptr, {1, 2, 3, 4}},
      {" 1, 2,\t3, 4 ", nullptr, {1, 2, 3, 4}},
      {"3600,1000,1000,255", nullptr, {3600, 1000, 1000, 255}},
      // Text after the fourth number is ignored; values are not clamped.
      {"2450,700,500,0,5", nullptr, {2450, 700, 500, 0}},
      {"1,2,3,4,5 and more", nullptr, {1, 2, 3, 4}},
      {"1,2,3,4x", nullptr, {1, 2, 3, 4}},
      {"3601,700,500,0", nullptr, {3601, 700, 500, 0}},
      {"9999,9999,9999,255", nullptr, {9999, 9999, 9999, 255}},
      {"65535,65535,65535,255", nullptr, {65535, 65535, 65535, 255}},
      {"1,2,3", "unexpected EOF", {}},
      {"1,2,3,", "unexpected EOF", {}},
      {"1;2,3,4", "input does not match format", {}},
      {"1 ,2,3,4", "input does not match format", {}},
      {"1,x,3,4", "expected integer", {}},
      {"1,-2,3,4", "expected integer", {}},
      {"70000,2,3,4", "unsigned integer overflow on token 70000", {}},
      {"1,2,3,256", "unsigned integer overflow on token 256", {}},
      {5, "expect string", {}},
      {nullptr, "expect string", {}},
  };
  for (const auto& c : cases) {
    // Differs from the wanted values and from a default colour, so a partial write shows: "1,2,3"
    // fails only after three good numbers, and the target must still be 7, 8, 9, 10.
    const Color before{7, 8, 9, 10};
    Color got = before;
    const util::Err err = got.UnmarshalJSONFrom(c.token);
    if (c.error == nullptr) {
      // The streamed part is evaluated only when the check fails, so a null err is not
      // dereferenced on success.
      EXPECT_EQ(err, nullptr) << c.token.dump() << ": " << err->Error();
      EXPECT_EQ(got, c.want) << c.token.dump();
    } else {
      ASSERT_NE(err, nullptr) << c.token.dump();
      EXPECT_EQ(err->Error(), c.error) << c.token.dump();
      EXPECT_EQ(got, before) << "untouched: " << c.token.dump();
    }
  }
}

TEST(JsonString, OnlyStrings) {
  EXPECT_EQ(util::JsonString(nlohmann::json("αβ")).value, "αβ");
  EXPECT_EQ(util::JsonString(nlohmann::json::array()).err->Error(), "expect string");
}

}  // namespace
