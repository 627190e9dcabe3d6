// Painting laid-out display trees, read back with libpng.

#include "ui/typeset/render.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "qt/image_output.h"
#include "support/expect_panic.h"
#include "ui/typeset/layout.h"
#include "ui/typeset/typeset_fixture.h"
#include "ui/typeset/typesetting2.h"
#include "ui/typeset/typesetting3.h"

namespace {

using drawtest::Pixels;
using drawtest::Rgba;
using ui::NodeP;

class Render : public uitest::TypesetTest {
 protected:
  // The converted tree with its exprInfo, laid out.
  NodeP laidOutExpr(const ui::ExprP& e) const {
    NodeP n = ui::ExprToNode(e);
    layout(n, style);
    return n;
  }
};

// Ink only inside the 10-pixel margin.
void expectInkInside(const Pixels& p, const char* what) {
  const drawtest::Rgba clear{0, 0, 0, 0};
  int inside = 0;
  for (int y = 0; y < p.height; ++y) {
    for (int x = 0; x < p.width; ++x) {
      const bool margin = x < 9 || y < 9 || x >= p.width - 9 || y >= p.height - 9;
      if (margin) {
        ASSERT_EQ(p.at(x, y), clear) << what << " at " << x << "," << y;
      } else {
        inside += p.at(x, y).a > 0;
      }
    }
  }
  EXPECT_GT(inside, 0) << what;
}

TEST_F(Render, PicturesAsTheGoldenFilesHoldThem) {
  struct {
    const char* file;
    const char* text;
  } const cases[] = {
      {"fraction", "(/ a b)"},
      {"xy_squared", "(# (* x y) : 2)"},
      {"cube_root_with_wide_index", "(~ (+ n 1) x)"},
      {"integral", "(int 0 1 x (/ 1 x))"},
      {"sum", "(sum (= i 1) n (# i : 2))"},
      {"matrix", "(matrix.2x2 a b c d)"},
      {"substitution", "(% (= x 1) (diff x : f))"},
      {"quantity_and_angle", "(= $9.81$m,1,1$s,-2,1 $3605.25$AS,1,1)"},
      {"parentheses_stretched", "(* 2 (+ (/ a b) z))"},
      {"sheet_of_three_lines", "(sheet (= a 1) (+ a b) (/ a 2))"},
      {"placeholder_and_struck_out", "(+ sin ?)"},
  };
  for (const auto& c : cases) {
    const NodeP n = laidOut(c.text);
    const Pixels p = picture(n);
    EXPECT_EQ(p.width, static_cast<int>(std::ceil(n->width)) + 20) << c.file;
    EXPECT_EQ(p.height, static_cast<int>(std::ceil(n->height)) + 20) << c.file;
    expectInkInside(p, c.file);
    uitest::expectGoldenPicture(std::string("render/") + c.file + ".png", p);
  }
  NodeP japanese = ui::RowN(4.5, ui::TextItalicN("x"), ui::MessageSpanN("は未定義です"));
  layout(japanese, style);
  uitest::expectGoldenPicture("render/japanese_native_text.png", picture(japanese));
}

// A node wholly outside the clip is skipped with its subtree, even a child
// that would lie inside.
TEST_F(Render, NodesOutsideTheClipAreSkippedWithTheirChildren) {
  NodeP inner = ui::TextN("x");
  NodeP outer = ui::PaddingN({0, 0, 0, 0}, inner);
  layout(outer, style);
  inner->left = 50;  // the child sticks out to the right of its parent
  auto draw = [&](double x) {
    const util::Result<std::string> png = qt::PaintPNG(
        100, 40, [&](qt::Painter p) { ui::Render(*outer, x, 10, nullptr, style, p, 100, 40); });
    return drawtest::decodePng(png.value)->pixels;
  };
  EXPECT_GT(uitest::countColor(draw(0), 0x000000), 0);
  EXPECT_EQ(uitest::countColor(draw(-outer->width - 1), 0x000000), 0);
  EXPECT_EQ(uitest::countColor(draw(101), 0x000000), 0);
}

// Under the position cursor a blank shows a caret one pixel wide and two
// taller than its box, and no question mark.
TEST_F(Render, BlankUnderTheCursorIsACaret) {
  const ui::ExprP blank = ui::ExprBlank();
  const ui::ExprP sum = ui::ExprN(ui::ExprType::Sum, parse("a"), blank);
  const NodeP n = laidOutExpr(sum);
  const ui::Cursors cursors{{false, blank}, {false, blank}, {}};
  const ui::EditorMarks marks{&cursors, nullptr, nullptr};
  auto count = [](const Pixels& p, std::uint32_t rgb) {
    return std::count_if(p.rgba.begin(), p.rgba.end(),
                         [rgb](const Rgba& c) { return uitest::shows(c, rgb); });
  };
  EXPECT_GT(count(picture(n), 0xfa5050), 0);  // the mark without a cursor
  const Pixels p = picture(n, &marks);
  EXPECT_EQ(count(p, 0xfa5050), 0);
  // The caret's columns and rows.
  int left = p.width, right = -1, top = p.height, bottom = -1;
  for (int y = 0; y < p.height; ++y) {
    for (int x = 0; x < p.width; ++x) {
      if (!uitest::shows(p.at(x, y), 0xe6325a)) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  const ui::Node& box = *n->children[1]->children[1];
  ASSERT_EQ(box.type, ui::nodeType::Placeholder);
  // One pixel wide and two taller than the box; one more of each where it
  // straddles pixel edges.
  EXPECT_GE(right, left);
  EXPECT_LE(right - left, 1);
  EXPECT_GE(bottom - top + 1, box.height + 2);
  EXPECT_LE(bottom - top + 1, box.height + 3);
}

// Selecting the worksheet fills each line by itself, not the gaps.
TEST_F(Render, SelectedLinesAreFilledOneByOne) {
  const ui::ExprP sheet = parse("(sheet (= a 1) (+ a b) (/ a 2))");
  const NodeP n = laidOutExpr(sheet);
  ui::Cursors cursors{{true, sheet}, {false, sheet}, {nullptr, {0}, sheet}};
  const ui::EditorMarks marks{&cursors, nullptr, nullptr};
  const Pixels p = picture(n, &marks);
  const Rgba yellow{0xf0, 0xe1, 0x19, 255};
  for (const NodeP& line : n->children) {
    const int x = 10 + static_cast<int>(line->left) + 1;
    const int y = 10 + static_cast<int>(line->top) + 1;
    EXPECT_EQ(p.at(x, y), yellow);
  }
  // Between the first and the second line.
  const ui::Node& first = *n->children[0];
  const int gap = 10 + static_cast<int>(first.top + first.height) + 3;
  EXPECT_EQ(p.at(11, gap).a, 0);
}

TEST_F(Render, HighlightIsADashedOutline) {
  const ui::ExprP x = parse("x");
  const ui::ExprP sum = ui::ExprN(ui::ExprType::Sum, x, parse("b"));
  const NodeP n = laidOutExpr(sum);
  const ui::HighlightMap highlights{{x, 100}};
  const ui::EditorMarks marks{nullptr, &highlights, nullptr};
  const Pixels p = picture(n, &marks);
  // The outline lies 5 line widths around the node (the x at its top-left),
  // partly in the margin: its top edge along one row.
  const ui::Node& xNode = *n->children[0];
  const int y = static_cast<int>(std::lround(10 + xNode.top - 5));
  int red = 0, gaps = 0;
  for (int xx = 6; xx < 10 + static_cast<int>(xNode.width) + 4; ++xx) {
    const Rgba c = p.at(xx, y);
    red += uitest::shows(c, 0xcc3333);
    gaps += c.a == 0;
  }
  EXPECT_GT(red, 3);
  EXPECT_GT(gaps, 1);  // dashed
}

// The deepest lines, every node highlighted and the cursor on the
// outermost: nested parentheses grow by a share of their content per
// level, so these boxes are far larger than the view, and painting one
// view of them must still end, with the marks and the ink in sight.
TEST_F(Render, TheDeepestLinesPaintAViewWithEveryMark) {
  struct nesting {
    const char *open, *close;
    int levels;  // of one open
  };
  const nesting nestings[] = {
      {"(# ", " 2 :)", 1}, {"(^^ ", ")", 1}, {"(* 2 (+ 1 ", "))", 2},   {"(/ ", " 2)", 1},
      {"(~ : ", ")", 1},   {"(!! ", ")", 1}, {"(sin : (+ 1 ", "))", 2},
  };
  for (const auto& [open, close, levels] : nestings) {
    SCOPED_TRACE(open);
    std::string text;
    for (int i = 0; i < ui::kMaxExprDepth / levels; ++i) text += open;
    text += "x";
    for (int i = 0; i < ui::kMaxExprDepth / levels; ++i) text += close;
    const ui::ExprP line = parse(text);
    ASSERT_TRUE(line);
    ui::HighlightMap highlights;
    for (ui::ExprP e = line; e && !e->children.empty(); e = e->children.front()) {
      highlights[e] = 100;
    }
    const ui::Cursors cursors{{true, line}, {false, line}, {}};
    const ui::EditorMarks marks{&cursors, &highlights, nullptr};
    const NodeP n = laidOutExpr(line);
    EXPECT_TRUE(std::isfinite(n->width) && std::isfinite(n->height));
    const util::Result<std::string> png = qt::PaintPNG(
        400, 300, [&](qt::Painter p) { ui::Render(*n, 10, 10, &marks, style, p, 400, 300); });
    ASSERT_EQ(png.err, nullptr);
    const Pixels view = drawtest::decodePng(png.value)->pixels;
    EXPECT_GT(std::count_if(view.rgba.begin(), view.rgba.end(),
                            [](const Rgba& c) { return uitest::shows(c, 0xcc3333); }),
              0);
  }
}

// The deepest nesting stretches its parentheses far past the box the layout
// caps the line to: marked clipped, the line paints within its box and the
// marks around it only, and the painter is clipped no longer after.
TEST_F(Render, AClippedLinePaintsWithinItsOwnArea) {
  std::string text;
  for (int i = 0; i < ui::kMaxExprDepth; ++i) text += "(- ";
  text += "x" + std::string(ui::kMaxExprDepth, ')');
  const NodeP n = laidOutExpr(parse(text));
  // The box's bottom edge at row 100 of the picture.
  const double y = 100 - n->top - n->height;
  const auto rowsWithInk = [](const Pixels& p, int from, int to) {
    int rows = 0;
    for (int yy = from; yy < to; ++yy) {
      bool ink = false;
      for (int xx = 0; xx < p.width && !ink; ++xx) ink = p.at(xx, yy).a > 0;
      rows += ink;
    }
    return rows;
  };
  const auto draw = [&] {
    const util::Result<std::string> png = qt::PaintPNG(300, 300, [&](qt::Painter p) {
      ui::Render(*n, 10, y, nullptr, style, p, 300, 300);
      p.Fill(0, 290, 300, 10, {0, 0, 0, 0});
    });
    return drawtest::decodePng(png.value)->pixels;
  };
  const Pixels loose = draw();
  ASSERT_GT(rowsWithInk(loose, 120, 290), 100) << "the strokes reach past the box";
  n->effect |= ui::kEffectClipped;
  const Pixels clipped = draw();
  EXPECT_EQ(rowsWithInk(clipped, 100 + 6 * style.FontPalette.LineWidth + 2, 290), 0);
  EXPECT_GT(rowsWithInk(clipped, 0, 100), 50);
  EXPECT_EQ(rowsWithInk(clipped, 290, 300), 10) << "the painter's clip is gone after";
}

// With the swap on, an inserted second-level bracket around a letter is
// drawn as a brace, and the other way round; a matrix keeps its brackets.
TEST_F(Render, BracketSwapTouchesInsertedBracketsOnly) {
  ui::Style swapped = style;
  swapped.SwapEnclosureBracketBrace = true;
  auto draw = [&](const NodeP& n, const ui::Style& s) {
    layout(n, s);
    return picture(n, s);
  };
  const Pixels bracketSwapped = draw(ui::BracketN(ui::TextItalicN("x"), 1), swapped);
  const Pixels brace = draw(ui::BraceN(ui::TextItalicN("x"), 1), style);
  const Pixels bracket = draw(ui::BracketN(ui::TextItalicN("x"), 1), style);
  EXPECT_EQ(bracketSwapped.rgba, brace.rgba);
  EXPECT_NE(bracketSwapped.rgba, bracket.rgba);
  const Pixels braceSwapped = draw(ui::BraceN(ui::TextItalicN("x"), 1), swapped);
  EXPECT_EQ(braceSwapped.rgba, bracket.rgba);
  const NodeP matrix = laidOut("(matrix.2x2 a b c d)");
  EXPECT_EQ(picture(matrix, swapped).rgba, picture(matrix).rgba);
}

// A delimiter's pixels are those of the shape drawn alone into its box.
class RenderDelimiter : public Render {
 protected:
  Pixels alone(int w, int h, const std::function<void(qt::Painter)>& draw) const {
    return drawtest::decodePng(qt::PaintPNG(w, h,
                                            [&](qt::Painter p) {
                                              qt::TempPkg pkg;
                                              p.SetStrokeColor({0, 0, 0, 0}, pkg);
                                              draw(p);
                                            })
                                   .value)
        ->pixels;
  }
  // The tree's pixels with only the node at `index` of the enclosure kept.
  Pixels onlyChild(const NodeP& tree, const NodeP& keep, int w, int h) const {
    NodeP copy = std::make_shared<ui::Node>(*keep);
    return drawtest::decodePng(qt::PaintPNG(w, h,
                                            [&](qt::Painter p) {
                                              qt::TempPkg pkg;
                                              p.SetStrokeColor({0, 0, 0, 0}, pkg);
                                              ui::Render(*copy, 10 + tree->left, 10 + tree->top,
                                                         nullptr, style, p, w, h);
                                            })
                                   .value)
        ->pixels;
  }
};

TEST_F(RenderDelimiter, NarrowParenthesisBoxTakesTheBigShape) {
  const NodeP n = laidOut("(* 2 (+ (/ (/ a b) (/ c d)) z))");
  const NodeP enc = n->children[1];
  const NodeP open = enc->children[0];
  ASSERT_LT(open->width / open->height, 802.0 / 3000);
  const int w = static_cast<int>(std::ceil(n->width)) + 20;
  const int h = static_cast<int>(std::ceil(n->height)) + 20;
  const double x = 10 + enc->left + open->left, y = 10 + enc->top + open->top;
  const Pixels big = alone(w, h, [&](qt::Painter p) {
    p.DrawSvgGlyph(x, y, open->width, open->height,
                   style.FontPalette.SymbolicExtensionGlyphs.Paren_Big_L);
  });
  EXPECT_EQ(onlyChild(enc, open, w, h).rgba, big.rgba);
  const Pixels normal = alone(w, h, [&](qt::Painter p) {
    p.DrawSvgGlyph(x, y, open->width, open->height,
                   style.FontPalette.SymbolicExtensionGlyphs.Paren_L);
  });
  EXPECT_NE(normal.rgba, big.rgba);
}

TEST_F(RenderDelimiter, TallRadicalIsAPolyline) {
  const NodeP n = laidOut("(~ : (/ (/ a b) (/ c d)))");
  const NodeP sign = n->children[1];
  ASSERT_GT(sign->height, 1.5 * style.FontPalette.Size);
  const int w = static_cast<int>(std::ceil(n->width)) + 20;
  const int h = static_cast<int>(std::ceil(n->height)) + 20;
  const double x = 10 + sign->left, y = 10 + sign->top, sw = sign->width, sh = sign->height;
  const Pixels line = alone(w, h, [&](qt::Painter p) {
    qt::TempPkg pkg;
    p.SetLineWidth(style.FontPalette.LineWidth, pkg);
    const qt::Point points[] = {{x + sw - 1, y + 0.5},
                                {x + 0.43 * sw, y + sh},
                                {x + 0.2279 * sw, y + 0.55 * sh},
                                {x + 0.086 * sw, y + 0.63 * sh}};
    p.DrawPolyline(points);
  });
  EXPECT_EQ(onlyChild(n, sign, w, h).rgba, line.rgba);
  // A short one is the SVG shape.
  const NodeP low = laidOut("(~ : x)");
  EXPECT_LE(low->children[1]->height, 1.5 * style.FontPalette.Size);
}

// A variable named like a function: drawn in its colour, struck through.
TEST_F(Render, StruckOutSymbolHasItsLine) {
  const NodeP n = laidOut("sin");
  ASSERT_EQ(n->effect & ui::kEffectStrikeOut, ui::kEffectStrikeOut);
  const Pixels p = picture(n);
  const qt::Rect r =
      style.FontPalette.InkRect(n->fontName, n->fontSize, n->content);  // the run's box
  const int row = static_cast<int>(10 + 0.55 * r.height);
  int run = 0, longest = 0;
  for (int x = 0; x < p.width; ++x) {
    const Rgba c = p.at(x, row);
    run = c.r == 0xcc && c.g == 0x33 && c.b == 0x33 && c.a == 255 ? run + 1 : 0;
    longest = std::max(longest, run);
  }
  EXPECT_GE(longest, static_cast<int>(r.width) - 2);
}

// Every setting is undone: the painter ends as it began.
TEST_F(Render, PainterEndsAsItBegan) {
  const ui::ExprP x = parse("x");
  const ui::ExprP e =
      ui::ExprN(ui::ExprType::Sum, x, parse("(/ (~ 3 sin) (matrix.1x2 ? (# y : 2)))"));
  const NodeP n = laidOutExpr(e);
  const ui::HighlightMap highlights{{x, 1}};
  const ui::Cursors cursors{{true, x}, {false, e}, {}};
  const ui::EditorMarks marks{&cursors, &highlights, n.get()};
  qt::PaintPNG(200, 100, [&](qt::Painter p) {
    auto state = [&] {
      int c[4], f[4], ss = 0, fs = 0;
      double w = 0;
      QtPainterGetStrokeColor(p.ref, &c[0], &c[1], &c[2], &c[3]);
      QtPainterGetFillColor(p.ref, &f[0], &f[1], &f[2], &f[3]);
      QtPainterGetStrokeStyle(p.ref, &ss);
      QtPainterGetFillStyle(p.ref, &fs);
      QtPainterGetLineWidth(p.ref, &w);
      const qt::Rect font = p.TextBoudingRect("Zentrivo");
      return std::vector<double>{double(c[0]),
                                 double(c[1]),
                                 double(c[2]),
                                 double(c[3]),
                                 double(f[0]),
                                 double(f[1]),
                                 double(f[2]),
                                 double(f[3]),
                                 double(ss),
                                 double(fs),
                                 w,
                                 font.width,
                                 font.height};
    };
    const std::vector<double> before = state();
    ui::Render(*n, 10, 10, &marks, style, p, 200, 100);
    EXPECT_EQ(state(), before);
  });
}

TEST_F(Render, MalformedNodesAreProgrammingErrors) {
  NodeP bad = ui::scaledCharN("((", 0);
  bad->width = bad->height = 10;
  NodeP custom = ui::CustomN(nullptr, 5, 5);
  layout(custom, style);
  qt::PaintPNG(20, 20, [&](qt::Painter p) {
    EXPECT_PANIC(ui::Render(*bad, 0, 0, nullptr, style, p, 20, 20), "invalid node");
    EXPECT_PANIC(ui::Render(*custom, 0, 0, nullptr, style, p, 20, 20), "invalid node");
  });
}

// The fault mended: a natural-size enclosure keeps its delimiters, so a
// layout at a spacing that stretches them draws stretched shapes, and the
// first spacing again draws the first picture.
TEST_F(Render, EnclosureKeepsItsDelimitersAcrossLayouts) {
  auto build = [] { return ui::ParenN(ui::RadicalN(ui::TextItalicN("x"), ui::EmptyN()), 1); };
  const NodeP n = build();
  const ui::Style small = makeStyle(20, 0.5), wide = makeStyle(20, 6), again = makeStyle(20, 0.5);
  layout(n, small);
  ASSERT_FALSE(n->children[0]->naturalGlyph.empty());
  const Pixels first = picture(n, small);
  layout(n, wide);
  ASSERT_TRUE(n->children[0]->naturalGlyph.empty());
  const NodeP fresh = build();
  layout(fresh, wide);
  EXPECT_EQ(picture(n, wide).rgba, picture(fresh, wide).rgba);
  layout(n, again);
  EXPECT_EQ(picture(n, again).rgba, first.rgba);
}

}  // namespace
