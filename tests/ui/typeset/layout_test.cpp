// The layout of display nodes with the embedded fonts: whole trees against
// golden files, and the rules of each kind as checks computed from the fonts.

#include "ui/typeset/layout.h"

#include <gtest/gtest.h>

#include <string>

#include "qt/text_services.h"
#include "support/expect_panic.h"
#include "ui/typeset/typeset_fixture.h"
#include "ui/typeset/typesetting2.h"
#include "ui/typeset/typesetting3.h"

namespace {

using ui::FontName;
using ui::FontSize;
using ui::NodeP;

constexpr double kEps = 1e-9;

class Layout : public uitest::TypesetTest {
 protected:
  const ui::FontPalette& palette() const { return style.FontPalette; }
  double ink(FontName f, FontSize s, std::string_view text) const {
    return palette().InkRect(f, s, text).height;
  }
  double axis(FontSize s = FontSize::M) const { return ui::plusHalfHeight(palette(), s); }
  const ui::Node& at(const NodeP& n, std::initializer_list<int> path) const { return at(*n, path); }
  const ui::Node& at(const ui::Node& n, std::initializer_list<int> path) const {
    const ui::Node* p = &n;
    for (int i : path) p = p->children.at(static_cast<std::size_t>(i)).get();
    return *p;
  }
};

struct goldenCase {
  const char* file;  // what it shows
  const char* text;
};

TEST_F(Layout, TreesAsTheGoldenFilesHoldThem) {
  const goldenCase cases[] = {
      {"fraction", "(/ a b)"},
      {"x_squared", "(# x : 2)"},
      {"b_squared", "(# b : 2)"},
      {"xy_squared", "(# (* x y) : 2)"},
      {"cube_root_with_wide_index", "(~ (+ n 1) x)"},
      {"integral", "(int 0 1 x f)"},
      {"sum", "(sum (= i 1) n a)"},
      {"limit", "(lim x 0 f)"},
      {"matrix", "(matrix.2x2 a b c d)"},
      {"substitution", "(% (= x 1) f)"},
      {"derivative_compact", "(diff x : f)"},
      {"derivative_operator", "(diff x 2 f)"},
      {"quantity", "$9.81$m,1,1$s,-2,1"},
      {"angle", "$3605.25$AS,1,1"},
      {"parentheses_natural", "(* 2 (+ y z))"},
      {"parentheses_stretched", "(* 2 (+ (/ a b) z))"},
      {"sheet_of_three_lines", "(sheet (= a 1) (+ a b) (/ a 2))"},
      {"placeholder", "(+ a ?)"},
  };
  for (const goldenCase& c : cases) {
    uitest::expectGoldenText(std::string("layout/") + c.file + "_20.txt",
                             uitest::printLayout(*laidOut(c.text)));
  }
  const ui::Style big = makeStyle(36);
  for (const goldenCase& c : {cases[0], cases[3], cases[15], cases[16]}) {
    uitest::expectGoldenText(std::string("layout/") + c.file + "_36.txt",
                             uitest::printLayout(*laidOut(c.text, big)));
  }
  NodeP japanese = ui::RowN(4.5, ui::TextItalicN("x"), ui::MessageSpanN("は未定義です"));
  layout(japanese, style);
  uitest::expectGoldenText("layout/japanese_native_text_20.txt", uitest::printLayout(*japanese));
}

// Numerator and denominator at least as tall as a digit; the rule on the
// axis, as wide as the wider of the two.
TEST_F(Layout, FractionRowsAndRule) {
  const double digit = ink(FontName::Symbolic, FontSize::M, "1");
  const NodeP f = laidOut("(/ a x)");
  ASSERT_EQ(f->extra->rowHeight.size(), 3u);
  EXPECT_NEAR(f->extra->rowHeight[0], digit, kEps);
  EXPECT_NEAR(f->extra->rowHeight[2], digit, kEps);
  const ui::Node& rule = at(f, {1});
  EXPECT_NEAR(f->baseline - rule.top, axis(), kEps);
  EXPECT_NEAR(rule.width, f->width, kEps);
  EXPECT_NEAR(f->height, 2 * digit + 2 * 4.5, kEps);
  // A denominator taller than a digit keeps its own height.
  const NodeP tall = laidOut("(/ a b)");
  const ui::Node& b = at(tall, {2});
  ASSERT_GT(b.height, digit);
  EXPECT_NEAR(tall->extra->rowHeight[2], b.height, kEps);
}

// The superscript's reference height: the x-height over x, the full height
// over b (ascender), xy (y descends) and a digit.
TEST_F(Layout, SuperscriptReferenceHeight) {
  struct {
    const char* text;
    bool xHeight;
  } const cases[] = {{"(# x : 2)", true},
                     {"(# b : 2)", false},
                     {"(# 2 : 2)", false},
                     {"(# xy : 2)", false},
                     {"(# m : 2)", true}};
  for (const auto& c : cases) {
    const NodeP s = laidOut(c.text);
    const ui::Node& base = at(s, {0});
    const ui::Node& sup = at(s, {2});
    const double v = c.xHeight ? ink(base.fontName, base.fontSize, "x") : base.height;
    const double q = base.height - v - (sup.height - 0.3 * v);
    EXPECT_NEAR(q < 0 ? base.top : sup.top, q < 0 ? -q : q, kEps) << c.text;
    EXPECT_NEAR(sup.left, 3 + base.width, kEps) << c.text;
  }
}

TEST_F(Layout, TallBaseUsesTheSmallScriptFactor) {
  const NodeP s = laidOut("(# (/ (/ a b) (/ c d)) : 2)");
  const ui::Node& base = at(s, {0});
  ASSERT_GT(base.height, 2 * palette().Size);
  const ui::Node& sup = at(s, {2});
  const double q = base.height - base.height - (sup.height - 0.03 * base.height);
  EXPECT_NEAR(base.top, -q, kEps);
  EXPECT_NEAR(sup.top, 0, kEps);
}

// The sign one size up; the subscript 0.3 of its width to the left of the
// superscript.
TEST_F(Layout, IntegralSign) {
  const NodeP n = laidOut("(int 0 1 x f)");
  const ui::Node& scripts = at(n, {0});
  const ui::Node& sign = at(scripts, {0});
  EXPECT_EQ(sign.fontSize, FontSize::L);
  EXPECT_EQ(at(scripts, {1}).fontSize, FontSize::S);
  EXPECT_NEAR(at(scripts, {2}).left - at(scripts, {1}).left, 0.3 * sign.width, kEps);
}

// Around a fraction the delimiters stretch to 1.24 of the content's height
// and are 0.4 × Size wide; around a sum they stay glyphs.
TEST_F(Layout, EnclosureStretchesOnlyAroundTallContent) {
  const NodeP tall = laidOut("(* 2 (+ (/ a b) z))");
  const ui::Node& enc = at(tall, {1});
  ASSERT_EQ(enc.type, ui::nodeType::Enclosure);
  const ui::Node& content = at(tall, {1, 1});
  for (int i : {0, 2}) {
    const ui::Node& d = at(tall, {1, i});
    EXPECT_NEAR(d.height, 1.24 * content.height, kEps);
    EXPECT_NEAR(d.width, 0.4 * palette().Size, kEps);
    EXPECT_TRUE(d.naturalGlyph.empty());
  }
  const NodeP low = laidOut("(* 2 (+ y z))");
  const ui::Node& open = at(low, {1, 0});
  EXPECT_EQ(open.type, ui::nodeType::Delimiter);  // kept, not replaced
  EXPECT_EQ(open.naturalGlyph, "(");
  EXPECT_NEAR(open.height, ink(FontName::Symbolic, FontSize::M, "("), kEps);
}

// Inserted square brackets and braces take the wider box of the two.
TEST_F(Layout, GroupingBracketsTakeTheWiderBox) {
  NodeP bracket = ui::BracketN(ui::TextItalicN("x"), 1);
  NodeP brace = ui::BraceN(ui::TextItalicN("x"), 1);
  NodeP plain = ui::BracketN(ui::TextItalicN("x"), 0);
  for (const NodeP& n : {bracket, brace, plain}) layout(n, style);
  EXPECT_EQ(bracket->children[0]->width, brace->children[0]->width);
  EXPECT_EQ(bracket->children[0]->naturalGlyph, brace->children[0]->naturalGlyph);
  EXPECT_LE(plain->children[0]->width, bracket->children[0]->width);
}

// The index's right edge lies 0.64 × 0.3 of the sign's height left of the
// sign's right edge; a wider index pushes sign, rule and radicand right.
TEST_F(Layout, WideCubeRootIndexPushesTheSignRight) {
  double pushed[2];
  int i = 0;
  for (const char* text : {"(~ 3 x)", "(~ (+ n 1) x)"}) {
    const NodeP r = laidOut(text);
    const ui::Node& sign = at(r, {1});
    const ui::Node& index = at(r, {3});
    const double u = sign.width - 0.64 * 0.3 * sign.height - index.width;
    EXPECT_NEAR(sign.left, std::max(0.0, -u), kEps) << text;
    EXPECT_NEAR(index.left, std::max(0.0, u), kEps) << text;
    EXPECT_NEAR(at(r, {2}).left, sign.left + sign.width, kEps) << text;
    pushed[i++] = sign.left;
  }
  EXPECT_GT(pushed[1], pushed[0] + 10);
}

TEST_F(Layout, GridGapsAndBaselines) {
  // One row: no row gap, the row's ascent as baseline.
  const NodeP row = laidOut("(+ a b)");
  EXPECT_EQ(row->extra->rowHeight.size(), 1u);
  EXPECT_NEAR(row->height, row->extra->rowHeight[0], kEps);
  double ascent = 0;
  for (const NodeP& c : row->children) ascent = std::max(ascent, c->baseline);
  EXPECT_NEAR(row->baseline, ascent, kEps);
  // One column: no column gap, a row gap; centred on the axis.
  NodeP column = ui::LeftAlignedColumnN(8, {ui::TextN("ab"), ui::TextN("c")});
  column->class_ = ui::nodeClass::Plain;
  layout(column, style);
  EXPECT_NEAR(column->width, std::max(column->children[0]->width, column->children[1]->width),
              kEps);
  EXPECT_NEAR(column->height,
              column->extra->rowHeight[0] + column->extra->rowHeight[1] + 8 * palette().Spacing,
              kEps);
  EXPECT_NEAR(column->baseline, column->height / 2 + axis(), kEps);
  // A two-by-two grid: both gaps.
  const NodeP m = laidOut("(matrix.2x2 a b c d)");
  const ui::Node& grid = at(m, {1});
  EXPECT_NEAR(at(m, {1, 1}).left - at(m, {1, 0}).left, at(m, {1, 0}).width + 18, 1.5);
  EXPECT_NEAR(grid.height, grid.extra->rowHeight[0] + grid.extra->rowHeight[1] + 18, kEps);
}

// With the type-1 correction a native text is as wide as its advance, its
// trailing blank included.
TEST_F(Layout, NativeTextEndingInABlank) {
  ASSERT_EQ(qt::NativeTextLayoutWorkaroundType(), 1);
  NodeP plain = ui::MessageSpanN("未定義");
  NodeP blank = ui::MessageSpanN("未定義 ");
  layout(plain, style);
  layout(blank, style);
  const qt::Font font = palette().MsgFont(FontSize::M);
  const double mark = qt::TextBoundingRect("〇", font).width;
  EXPECT_NEAR(blank->width, qt::TextBoundingRect("未定義 〇", font).width - mark, kEps);
  EXPECT_GT(blank->width, plain->width);
  EXPECT_EQ(blank->spacing, 0);
}

TEST_F(Layout, GlyphNodeWidthIsItsAdvance) {
  // The italic x of the embedded font: advance 572/1000 em, left bearing 35.
  NodeP x = ui::TextItalicN("x");
  layout(x, style);
  EXPECT_NEAR(x->width, 0.572 * palette().Size, 0.02);
  // The toolkit's ink boxes are whole pixels: the bearing to within one.
  EXPECT_NEAR(x->spacing, 0.035 * palette().Size, 1);
  EXPECT_EQ(x->fontName, FontName::SymbolicItalic);
}

TEST_F(Layout, MalformedNodesAreProgrammingErrors) {
  NodeP grid = ui::RowN(1, ui::TextN("a"));
  grid->rowSize = 0;
  EXPECT_PANIC(layout(grid, style), "invalid node");
  NodeP pad = ui::PaddingN({1, 1, 1, 1}, ui::TextN("a"));
  pad->contentI = 3;
  EXPECT_PANIC(layout(pad, style), "invalid node");
  NodeP scripts = ui::SubsuperN(ui::TextN("a"), ui::EmptyN(), ui::EmptyN());
  scripts->children.pop_back();
  EXPECT_PANIC(layout(scripts, style), "invalid node");
}

// Counting the toolkit's measurements: a second layout with the same
// palette asks nothing; a new palette measures every node again.
class LayoutReuse : public Layout {
 protected:
  ui::FontPalette counted(double size) {
    ui::FontPalette p = makeStyle(size).FontPalette;
    const ui::InkMeasurer real = ui::ToolkitInkMeasurer();
    p.Ink = std::make_shared<ui::InkCache>(
        ui::InkMeasurer{[this, real](qt::RawFont f, std::string_view t) {
                          ++calls;
                          return real.glyphRun(f, t);
                        },
                        [this, real](const qt::Font& f, std::string_view t) {
                          ++calls;
                          return real.nativeText(f, t);
                        }});
    return p;
  }
  int calls = 0;
};

TEST_F(LayoutReuse, SamePaletteMeasuresNothingNewPaletteEverything) {
  const ui::FontPalette first = counted(20);
  const NodeP n = ui::ExprToNode(parse("(+ (int 0 1 x (/ a b)) (~ 3 y) (matrix.1x2 p q))"));
  ui::Layout(*n, first);
  EXPECT_GT(calls, 0);
  const std::string before = uitest::printLayout(*n);
  calls = 0;
  ui::Layout(*n, first);
  EXPECT_EQ(calls, 0);

  const ui::FontPalette second = counted(20);
  ui::Layout(*n, second);
  EXPECT_GT(calls, 0);
  EXPECT_EQ(uitest::printLayout(*n), before);
  // Every node now records the new palette.
  std::function<void(const ui::Node&)> check = [&](const ui::Node& node) {
    EXPECT_EQ(node.layoutReuse.oldLayoutContext.fontPalette, second.Generation);
    for (const NodeP& c : node.children) {
      if (c && c->layoutReuse.layoutDone) check(*c);
    }
  };
  check(*n);

  // Blanks and repeated texts cost one measurement each per palette.
  calls = 0;
  const ui::FontPalette third = counted(20);
  NodeP row = ui::RowN(1, ui::TextN("a"), ui::TextN("a"), ui::TextN("a"));
  ui::Layout(*row, third);
  EXPECT_EQ(calls, 5);  // " ", "  ", " a", "a ", "a"
}

}  // namespace
