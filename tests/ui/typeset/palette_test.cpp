// The font palette and the colour palette.

#include <gtest/gtest.h>

#include <cmath>

#include "bridge/testing/painting.h"
#include "qt/text_services.h"
#include "support/expect_panic.h"
#include "ui/typeset/colorpalette.h"
#include "ui/typeset/fontpalette.h"

namespace {

using ui::FontName;
using ui::FontSize;

// Each test gets its own package, which load passes to the palettes it makes and the destructor
// disposes, so no palette may be used beyond its test.
class Palette : public ::testing::Test {
 protected:
  Palette() = default;
  ~Palette() override { created_.dispose(); }

  ui::FontPalette load(double size, const std::optional<qt::Font>& msg = std::nullopt) {
    return ui::LoadFontPalette(size, 1, msg, created_.pkg);
  }

  qt::CreatedPkg created_ = qt::CreatePkg();
};

// The expected widths fit size / 24 rounded to the nearest quarter, with 1 as the least: 27 / 24 =
// 1.125 becomes 1.25, 26.9 / 24 is just under 1.125 and becomes 1, and 20 / 24 = 0.83 is raised to
// 1.
TEST_F(Palette, LineWidthInQuarterPixels) {
  const std::pair<double, double> cases[] = {{20, 1},    {26.9, 1}, {27, 1.25},
                                             {32, 1.25}, {33, 1.5}, {36, 1.5},
                                             {39, 1.75}, {48, 2},   {5, 1}};
  // Quarters are exact in binary, so the doubles can be compared for equality.
  for (auto [size, width] : cases) EXPECT_EQ(load(size).LineWidth, width) << size;
}

TEST_F(Palette, FourSizesOfFiveFonts) {
  const ui::FontPalette p = load(20);
  EXPECT_EQ(p.Size, 20);
  EXPECT_EQ(p.Spacing, 1);
  // L, S and XS are 1.3, 0.7 and 0.5 times M. The products need not be exact in binary, hence the
  // tolerance in the comparison below.
  const std::pair<FontSize, double> sizes[] = {
      {FontSize::M, 20}, {FontSize::L, 26}, {FontSize::S, 14}, {FontSize::XS, 10}};
  const std::pair<FontName, const char*> fonts[] = {
      {FontName::Numeric, "Zentrivo Math Numeric"},
      {FontName::Symbolic, "Zentrivo Math Symbolic"},
      {FontName::SymbolicBold, "Zentrivo Math Symbolic Bold"},
      {FontName::SymbolicItalic, "Zentrivo Math Symbolic Italic"},
      {FontName::SymbolicBoldItalic, "Zentrivo Math Symbolic Bold Italic"}};
  for (auto [name, family] : fonts) {
    for (auto [size, pixels] : sizes) {
      const qt::RawFont f = p.Font(name, size);
      EXPECT_NEAR(varnel_testing::rawFontPixelSize(f.ref), pixels, 1e-9);
      EXPECT_EQ(varnel_testing::rawFontFamily(f.ref), family);
    }
  }
  // Values outside either enum must panic, not fall back to some font; the last check covers the
  // low end with -1.
  EXPECT_PANIC(p.Font(static_cast<FontName>(5), FontSize::M), "");
  EXPECT_PANIC(p.Font(FontName::Numeric, static_cast<FontSize>(4)), "");
  EXPECT_PANIC(p.Symbolic.Sized(static_cast<FontSize>(-1)), "");
}

// The same factors 1.3, 0.7 and 0.5 apply to the message font, rounded to whole points. From 11
// they give 14.3, 7.7 and 5.5, so 14, 8 and 6, where 5.5 is the half case. Family, style and
// weight must come through unchanged.
TEST_F(Palette, MessageFontSizesRoundHalfAwayFromZero) {
  const qt::Font base10{"IPAGothic", 10, 0, 400};
  const qt::Font base11{"IPAGothic", 11, 1, 700};
  const ui::FontPalette p10 = load(20, base10), p11 = load(20, base11);
  const FontSize all[] = {FontSize::M, FontSize::L, FontSize::S, FontSize::XS};
  const int points10[] = {10, 13, 7, 5}, points11[] = {11, 14, 8, 6};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(p10.MsgFont(all[i]), (qt::Font{"IPAGothic", points10[i], 0, 400}));
    EXPECT_EQ(p11.MsgFont(all[i]), (qt::Font{"IPAGothic", points11[i], 1, 700}));
  }
  // Unlike Font, MsgFont answers an unknown size with the base font and does not panic.
  EXPECT_EQ(p11.MsgFont(static_cast<FontSize>(7)), base11);
}

TEST_F(Palette, WithoutMessageFontTheDefaultFamilyAt85Percent) {
  for (double size : {20.0, 32.0, 27.0}) {
    const qt::Font msg = load(size).MsgBase;
    EXPECT_EQ(msg.Family, qt::DefaultFont().Family);
    // At 96 dpi a pixel is 0.75 points: 20 px → round(12.75) = 13.
    EXPECT_EQ(msg.Size, std::lround(0.85 * qt::AdjustFontSize(size)));
    EXPECT_EQ(msg.Style, qt::NormalS());
    EXPECT_EQ(msg.Weight, qt::NormalW());
  }
  // The loop takes its expectation from qt::AdjustFontSize; this literal does not depend on that
  // function, but holds only at 96 dpi.
  EXPECT_EQ(load(20).MsgBase.Size, 13);
}

// Both palettes have the same size and spacing, so the generation cannot be derived from the
// parameters. Zero is never given to a palette, which leaves it free to mean none.
TEST_F(Palette, EachPaletteHasAGenerationOfItsOwn) {
  const ui::FontPalette a = load(20), b = load(20);
  EXPECT_GT(a.Generation, 0u);
  EXPECT_NE(a.Generation, b.Generation);
}

// The steps run XS, S, M, L and stop at the ends: smaller than XS is XS and bigger than L is L.
// Values outside the enum panic.
TEST(FontSizes, SmallerAndBigger) {
  EXPECT_EQ(ui::SmallerFontSize(FontSize::M), FontSize::S);
  EXPECT_EQ(ui::SmallerFontSize(FontSize::L), FontSize::M);
  EXPECT_EQ(ui::SmallerFontSize(FontSize::S), FontSize::XS);
  EXPECT_EQ(ui::SmallerFontSize(FontSize::XS), FontSize::XS);
  EXPECT_EQ(ui::BiggerFontSize(FontSize::M), FontSize::L);
  EXPECT_EQ(ui::BiggerFontSize(FontSize::L), FontSize::L);
  EXPECT_EQ(ui::BiggerFontSize(FontSize::S), FontSize::M);
  EXPECT_EQ(ui::BiggerFontSize(FontSize::XS), FontSize::S);
  EXPECT_PANIC(ui::SmallerFontSize(static_cast<FontSize>(4)), "");
  EXPECT_PANIC(ui::BiggerFontSize(static_cast<FontSize>(-1)), "");
}

// From HSLuv by python3-hsluv (tests/ui/gen/palette_truths.py).
constexpr std::pair<int, std::uint32_t> kDefaultColors[] = {
    {1, 0xfefefe},  {2, 0x515151},  {3, 0xcc5555},  {4, 0x555555},  {5, 0x333333},  {6, 0x5555cc},
    {7, 0x555555},  {8, 0x333333},  {9, 0xa8861b},  {10, 0x515a1c}, {11, 0x30360e}, {12, 0x8c8c8c},
    {13, 0x4f4f4f}, {14, 0x8c8c8c}, {15, 0xcc3333}, {16, 0xcc3333}, {17, 0xfefefe}, {18, 0xd2d2d2},
    {19, 0xcc3333}, {20, 0xe65a32}, {21, 0x232323}, {22, 0x232323}, {23, 0xa6a6a6}, {24, 0xe6325a},
    {25, 0x5a32e6}, {26, 0xfaf0e6}, {27, 0xc8c8fa}, {28, 0xf0e119}, {29, 0xfa5050}, {30, 0xcc3333},
    {31, 0xdedede}, {32, 0xd1d1d1}, {33, 0xdce7f0}, {34, 0x3474dc},
};

// The table lists 34 different keys. As each is found and the size is 34, the palette can hold no
// further key; a new colour needs a new row and a new count.
TEST(ColorPalette, DefaultsAreTheHsluvColours) {
  const ui::ColorPalette p = ui::DefaultColorPalette();
  EXPECT_EQ(p.size(), 34u);
  for (auto [key, rgb] : kDefaultColors) {
    const auto it = p.find(static_cast<ui::ColorKey>(key));
    // Stops the test on a missing key, since the next line dereferences the iterator.
    ASSERT_NE(it, p.end()) << key;
    EXPECT_EQ(it->second, util::RgbHex(rgb)) << key;
  }
}

}  // namespace
