// The embedded fonts and stretchable glyphs, measured through the toolkit.

#include "ui/typeset/embedded_fonts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "bridge/testing/images.h"
#include "bridge/testing/painting.h"
#include "qt/glyph_run.h"
#include "qt/image_output.h"
#include "qt/painter.h"
#include "qt/svg_renderer.h"
#include "util/utf8.h"

namespace {

using ui::EmbeddedFont;

// These strings must stay above kCoverage: globals of one file are initialised in order of
// definition, and the table is built from them.
const std::string kDigits = "0123456789";
const std::string kLatin = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
const std::string kItalic = kLatin +
                            "ΓΘΙΚΛΜΝΞΦΧΨΩ"
                            "αβγδεζηθικλμνξπρςστυφχψω"
                            "ϕ";

// What each font covers, and characters it must not.
struct Coverage {
  // The expected number of characters, not bytes, in chars. It catches a character lost or added
  // when the long literals are edited.
  EmbeddedFont font;
  std::string chars;
  std::size_t count;
  std::string absent;
};
const Coverage kCoverage[] = {
    {EmbeddedFont::Numeric, kDigits + kLatin + "%,./_°µ′″\u2126\u212B−⋅", 75, " €αあ+"},
    {EmbeddedFont::Symbolic, kDigits + kLatin + "()*+,<=>?[]{|}×˙ẟ‖′→∂∃∄∅\u2206∇∏∐∑−∗∞∫≈≤≥⋅▷⩽⩾〃",
     103, " %αΔ"},
    {EmbeddedFont::SymbolicBold, "01" + kLatin, 54, " 2+"},
    {EmbeddedFont::SymbolicItalic, kItalic + "ℏℐℑℜ", 93, " 0οΑ"},
    {EmbeddedFont::SymbolicBoldItalic, kItalic, 89, " 0οℏ"},
    {EmbeddedFont::InputPopup,
     "!\"#$%&'()*+,-./0123456789:;<=>?@" + kLatin.substr(0, 26) + "[\\]^_`" + kLatin.substr(26) +
         "{|}~",
     94, " °\x7f"},
};

// Fonts, glyph runs and SVG renderers are created into one package, which is disposed after the
// test body, so they must not be used beyond the test.
class EmbeddedFonts : public ::testing::Test {
 protected:
  EmbeddedFonts() = default;
  ~EmbeddedFonts() override { created_.dispose(); }

  qt::RawFont font(EmbeddedFont f, double pixels) {
    return qt::CreateRawFont(ui::EmbeddedFontBytes(f), pixels, created_.pkg);
  }
  qt::GlyphRun run(std::string_view text, qt::RawFont f) {
    return qt::CreateGlyphRun(text, f, created_.pkg);
  }

  qt::CreatedPkg created_ = qt::CreatePkg();
};

// Splits by code point, advancing by the decoded width, so "αx" gives two strings of two bytes and
// one byte.
std::vector<std::string> characters(const std::string& text) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t n = util::DecodeUtf8(text, i).width;
    out.push_back(text.substr(i, n));
    i += n;
  }
  return out;
}

TEST_F(EmbeddedFonts, EachCoversItsCharactersAndNoOthers) {
  for (const Coverage& c : kCoverage) {
    const qt::RawFont f = font(c.font, 20);
    // A font that failed to load would make the glyph checks below meaningless, so this one is
    // fatal.
    ASSERT_GT(varnel_testing::rawFontPixelSize(f.ref), 0) << static_cast<int>(c.font);
    const std::vector<std::string> chars = characters(c.chars);
    EXPECT_EQ(chars.size(), c.count);
    for (const std::string& ch : chars) {
      const qt::GlyphRun r = run(ch, f);
      const std::vector<uint32_t> glyphs = varnel_testing::glyphIndexes(r.ref);
      ASSERT_EQ(glyphs.size(), 1u) << ch;
      // Index 0 is .notdef, the glyph a font gives for a character it lacks.
      EXPECT_NE(glyphs[0], 0u) << ch;
      const qt::Rect box = r.BoundingRect();
      // A character may be mapped to a glyph without an outline, which the index alone would not
      // reveal.
      EXPECT_TRUE(box.width > 0 && box.height > 0) << ch;
    }
    for (const std::string& ch : characters(c.absent)) {
      // Exactly one .notdef also shows that no other font stepped in for the missing character.
      EXPECT_EQ(varnel_testing::glyphIndexes(run(ch, f).ref), std::vector<uint32_t>{0}) << ch;
    }
  }
}

// A glyph node measures " ", "  ", " " + c, c + " " and c: with the
// .notdef a box centred in its advance, its width is c's advance and its
// drawing offset c's left bearing. Advances and bearings of the source fonts
// from tests/ui/gen/palette_truths.py (1/1000 em).
TEST_F(EmbeddedFonts, GlyphNodeIsAsWideAsTheAdvance) {
  struct {
    EmbeddedFont font;
    const char* ch;
    double advance, bearing;
  } const cases[] = {
      {EmbeddedFont::SymbolicItalic, "x", 572, 35},
      {EmbeddedFont::Symbolic, "1", 500, 83},
      {EmbeddedFont::Numeric, "m", 839, 28},
  };
  for (const auto& c : cases) {
    // At 100 pixels per em, a tenth of the table's values is the size in pixels: the advance 572
    // of x is 57.2.
    const qt::RawFont f = font(c.font, 100);
    const double w1 = run(" ", f).BoundingRect().width;
    const double w2 = run("  ", f).BoundingRect().width;
    const double wl = run(std::string(" ") + c.ch, f).BoundingRect().width;
    const double wr = run(std::string(c.ch) + " ", f).BoundingRect().width;
    const qt::Rect r = run(c.ch, f).BoundingRect();
    // Bounding boxes cover ink only. With a .notdef box of width b centred in an advance a, w1 is
    // b and w2 is a + b, so e is b plus the blank (a - b) / 2 on one side. For a = 50 and b = 40,
    // w2 is 90 and e is 45. Taking e and the glyph's own width from wl or wr leaves the bearing on
    // that side.
    const double e = (w2 - 2 * w1) / 2 + w1;
    // Clamped at zero, so ink reaching past the advance does not shrink the width.
    const double lb = std::max(wl - e - r.width, 0.0), rb = std::max(wr - e - r.width, 0.0);
    EXPECT_NEAR(r.width + lb + rb, c.advance / 10, 0.1) << c.ch;
    EXPECT_NEAR(lb, c.bearing / 10, 1) << c.ch;
  }
}

TEST_F(EmbeddedFonts, GlyphsFitTheirViewBoxAndAnyBox) {
  struct {
    ui::ExtensionGlyph glyph;
    double width, height;
  } const glyphs[] = {
      {ui::ExtensionGlyph::Radical, 873, 1000},     {ui::ExtensionGlyph::Brace_L, 816, 3000},
      {ui::ExtensionGlyph::Brace_R, 816, 3000},     {ui::ExtensionGlyph::Paren_L, 802, 3000},
      {ui::ExtensionGlyph::Paren_R, 802, 3000},     {ui::ExtensionGlyph::Paren_Big_L, 422, 1000},
      {ui::ExtensionGlyph::Paren_Big_R, 422, 1000},
  };
  // The target box has proportions unlike those of the glyphs, so each must be stretched to fit
  // it. The 20 pixels around it, in an image of 80 by 340, make ink that spills over visible.
  constexpr int kX = 20, kY = 20, kW = 40, kH = 300;
  for (const auto& g : glyphs) {
    const qt::SvgRenderer r = qt::CreateSvgRenderer(ui::ExtensionGlyphSvg(g.glyph), created_.pkg);
    EXPECT_EQ(r.DefaultSize(), (qt::Extent{g.width, g.height}));
    const util::Result<std::string> png = qt::PaintPNG(
        kW + 2 * kX, kH + 2 * kY, [&](qt::Painter p) { p.DrawSvgGlyph(kX, kY, kW, kH, r); });
    ASSERT_EQ(png.err, nullptr);
    const varnel_testing::Image image = varnel_testing::decodePng(png.value);
    int inside = 0, outside = 0;
    for (int y = 0; y < image.height; ++y) {
      for (int x = 0; x < image.width; ++x) {
        const bool in = x >= kX && x < kX + kW && y >= kY && y < kY + kH;
        (in ? inside : outside) += image.at(x, y).alpha > 0;
      }
    }
    // More than 300 inked pixels, so over one per row on average; an empty or barely drawn glyph
    // fails.
    EXPECT_GT(inside, kH) << static_cast<int>(g.glyph);
    // Even a faint antialiased pixel beyond the box counts as outside.
    EXPECT_EQ(outside, 0) << static_cast<int>(g.glyph);
  }
}

}  // namespace
