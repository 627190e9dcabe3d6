/*
 * Checks how formulas, units and messages are turned into Japanese text to be read aloud. Most
 * cases parse a source string, pass the tree to ExprAltText without cursors and compare the whole
 * reading. Trees that are damaged are built by hand instead. The cursor cases pass a Cursors value
 * as well and check where the caret and anchor marks fall, and the last test joins such readings
 * with plain text into messages. Readings are compared exactly, so a change in brackets, commas or
 * blanks fails here.
 */
#include "ui/typeset/a11y.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/expect_panic.h"
#include "ui/eval/message.h"
#include "ui/eval/quickfix.h"
#include "ui/expr/cursor.h"
#include "ui/expr/expr_lang.h"
#include "ui/expr/expr_text.h"
#include "ui/expr/parsed_expr.h"

namespace {

using ui::Cursor;
using ui::Cursors;
using ui::ExprAltText;
using ui::ExprP;
using ui::ExprType;

using uitest::parse;

// The null second argument means no cursors, so these readings carry no caret or anchor marks.
std::string read(std::string_view text) {
  return ExprAltText(parse(text), nullptr);
}

// Holds bare pointers, which is enough because the rows are filled from string literals, and those
// live as long as the program.
struct spokenRow {
  const char* text;
  const char* spoken;
};

// EXPECT_EQ lets the remaining rows run after a mismatch, and the streamed source text tells which
// row failed.
void expectReads(const std::vector<spokenRow>& rows) {
  for (const spokenRow& r : rows) EXPECT_EQ(read(r.text), r.spoken) << r.text;
}

TEST(SpokenText, LeavesAndSymbolNames) {
  expectReads({
      {"?", "はてな"},
      {"42", "42"},
      {"x", "x"},
      {"alpha", "α"},
      {"deltat", "ẟt"},
      {"Deltax", "Δx"},
      {"xprime", "xプライム"},
      {"xdot", "xドット"},
      {"hbar", "hバー"},
      {"matrixA", "#A"},
      {"matrixalphaprime", "#αプライム"},
      // Spoken by name, not by the display letters ℑ and ℜ.
      {"Imag", "Imag"},
      {"Real", "Real"},
      {"'inf", "無限大"},
      {"'zero", "ゼロ行列"},
      {"'unit", "単位行列"},
  });
}

// After the value, each "$" starts a unit written as name, numerator and denominator of its
// exponent. An exponent of 1/1 is silent, and a denominator of 1 is left out: "s,-2,1" gives
// "sの-2じょう", while "m,1,2" gives "mの2分の1じょう", denominator first. Only a bare E0 or e0 is dropped
// from the value; "E10" and "E+0" stay.
TEST(SpokenText, Quantities) {
  expectReads({
      {"$1.5E0", "1.5"},
      {"$1.5e0", "1.5"},
      {"$1.5E10", "1.5E10"},
      {"$1.5E+0", "1.5E+0"},
      {"$2.5", "2.5"},
      {"$9.81$m,1,1$s,-2,1", "9.81[m,sの-2じょう]"},
      {"$1.0$m,1,2", "1.0[mの2分の1じょう]"},
      {"$3$km,1,1", "3[km]"},
      {"$2$furlong,1,1$s,-1,1", "2[非対応単位:furlong,sの-1じょう]"},
  });
}

// An empty unit list still has to say something, so it reads "1". A name without a known unit is
// announced as unsupported but keeps its exponent rules.
TEST(SpokenText, UnitParts) {
  EXPECT_EQ(ui::unitAltText({}), "1");
  EXPECT_EQ(ui::unitAltText({{"m", "1", "1"}, {"s", "-2", "1"}}), "m,sの-2じょう");
  EXPECT_EQ(ui::unitAltText({{"kg", "3", "2"}}), "kgの2分の3じょう");
  EXPECT_EQ(ui::unitAltText({{"nounit", "1", "1"}}), "非対応単位:nounit");
}

// A ":" in the source leaves a slot empty, and an empty slot adds nothing to the reading: "(~ :
// x)" has no degree, "(~ 3 x)" says it. Infix forms bring their own brackets so that nesting can
// be heard, while prefix forms such as minus or the plain root do not.
TEST(SpokenText, Arithmetic) {
  expectReads({
      {"(+ (# x : 2) 1)", "((xの2じょう)たす1)"},
      {"(/ 1 2)", "(2分の1)"},
      {"(# x i :)", "(x[下付きi])"},
      {"(# x : 2)", "(xの2じょう)"},
      {"(# x i 2)", "((x[下付きi])の2じょう)"},
      {"(~ : x)", "ルートx"},
      {"(~ 3 x)", "(3次ルートx)"},
      {"(- x)", "マイナスx"},
      {"(* 2 x y)", "(2かけるxかけるy)"},
      {"(+ a (- b))", "(aたすマイナスb)"},
      {"(& x y z)", "(x,y,z)"},
      {"(= y (+ x 1))", "(yイコール(xたす1))"},
      {"(dot a b)", "(aドットb)"},
      {"(cross a b)", "(aクロスb)"},
      {"(% (= x 1) (+ x y))", "(代入,(xイコール1),(xたすy))"},
      {"(^ z)", "共役z"},
      {"(^^ A)", "共役転置A"},
      {"(! x)", "絶対値x"},
      {"(!! v)", "ノルムv"},
      {"(++ x)", "(x[上付きプラス])"},
      {"(-- x)", "(x[上付きマイナス])"},
  });
}

// Row and column numbers are spoken from 1, and matrix cells are stored row by row. In the 2x3
// case the value 4 is at index 3, so its row is 3 / 3 + 1 = 2 and its column 3 % 3 + 1 = 1.
TEST(SpokenText, SheetsAndMatrices) {
  expectReads({
      {"(sheet (= a 1) (+ a b))", "(ワークシート[2行],1行目:(aイコール1),2行目:(aたすb))"},
      {"(matrix.2x2 a b c d)",
       "(行列[2行,2列],1行目,1列目:a,1行目,2列目:b,2行目,1列目:c,2行目,2列目:d)"},
      {"(matrix.2x3 1 2 3 4 5 6)",
       "(行列[2行,3列],1行目,1列目:1,1行目,2列目:2,1行目,3列目:3,"
       "2行目,1列目:4,2行目,2列目:5,2行目,3列目:6)"},
  });
}

// The spoken order can differ from the child order: the integral stores its variable before the
// integrand but says it last. The number slot also depends on the function, being a superscript
// for sin and a subscript for log.
TEST(SpokenText, FunctionsCalculusAndDel) {
  expectReads({
      {"(sin : x)", "サインx"},
      {"(sin 2 x)", "サイン[上付き2]x"},
      {"(csin : z)", "複素正弦z"},
      {"(log 2 x)", "ログ[下付き2]x"},
      {"(log : x)", "ログx"},
      {"(exp (+ x 1))", "エクスポネンシャル(xたす1)"},
      {"(imag z)", "虚部z"},
      {"(aid x)", "Aiプライムx"},
      // No reading of their own: the name.
      {"(ai x)", "Aix"},
      {"(bi x)", "Bix"},
      {"(lim x 'inf (/ 1 x))", "(極限,変数:x,条件:無限大,(x分の1))"},
      {"(int 0 1 x (# x : 2))", "(積分,下端:0,上端:1,(xの2じょう),変数:x)"},
      {"(sum (= k 1) n k)", "(∑,(kイコール1),n,k)"},
      {"(prod (= k 1) n k)", "(∏,(kイコール1),n,k)"},
      {"(pdiff x 2 f)", "(fのxに対する2階偏微分)"},
      {"(diff x : y)", "(yのxに対する微分)"},
      {"(grad f)", "勾配f"},
      {"(div F)", "発散F"},
      {"(curl F)", "回転F"},
      {"(laplace f)", "ラプラシアンf"},
      {"(dotvxl a b)", "(aドットヴェクシルb)"},
  });
}

// A user function reads its scripts and its bracketed argument, so that
// applications to different arguments sound different.
TEST(SpokenText, UserFunctionsReadTheirSlotsAndArgument) {
  expectReads({
      {"(fn!f : : x)", "f(x)"},
      {"(fn!f : : y)", "f(y)"},
      {"(fn!f a : (+ x y))", "f[下付きa]((xたすy))"},
      {"(fn!g : 2 x)", "g[上付き2](x)"},
      {"(fn!Deltaphi i 2 (& x y))", "Δϕ[下付きi][上付き2]((x,y))"},
  });
}

TEST(SpokenText, AbsentAndUnknown) {
  EXPECT_EQ(ExprAltText(nullptr, nullptr), "[null]");
  const ExprP x = ui::Expr0(ExprType::Symbol, "x");
  // The numerator is the first child but the denominator is spoken first, so the null second child
  // is heard before x.
  EXPECT_EQ(ExprAltText(ui::Expr2(ExprType::Fraction, x, nullptr), nullptr), "([null]分のx)");
  EXPECT_EQ(ExprAltText(ui::Expr2(ExprType::Substitution, nullptr, x), nullptr), "(代入,[null],x)");
  // A type value without a reading gives a fixed fallback text.
  EXPECT_EQ(ExprAltText(ui::makeExpr(static_cast<ExprType>(29), "", 0, {}), nullptr),
            "読み上げ未対応数式");
  // Damaged trees (missing children, no columns) read without stopping.
  EXPECT_EQ(ExprAltText(ui::makeExpr(ExprType::Fraction, "", 0, {x}), nullptr), "([null]分のx)");
  // The column count given here is 0, yet the two cells are read as two rows of one column, so the
  // index arithmetic must not divide by the stored count.
  EXPECT_EQ(ExprAltText(ui::makeExpr(ExprType::Matrix, "", 0, {x, x}), nullptr),
            "(行列[2行,1列],1行目,1列目:x,2行目,1列目:x)");
  // The child count fits a sum, but the operator name "?" has no reading, so the whole node falls
  // back.
  EXPECT_EQ(ExprAltText(ui::makeExpr(ExprType::BigOperator, "?", 0, {x, x, x}), nullptr),
            "読み上げ未対応数式");
}

TEST(SpokenText, FunctionReadingsCoverTheBuiltinsButAiAndBi) {
  const auto& readings = ui::functionReadings();
  EXPECT_EQ(readings.size(), 47u);
  // Together the two loops tie the table to the built-ins in both directions.
  for (const auto& [name, reading] : readings)
    EXPECT_TRUE(ui::builtinFunctions().contains(name)) << name;
  // A new built-in fails here until it gets a reading, and the count of 47 above must then rise as
  // well.
  for (const auto& [name, flags] : ui::builtinFunctions())
    EXPECT_EQ(readings.contains(name), name != "Ai" && name != "Bi") << name;
  EXPECT_EQ(readings.at("arsinh"), "エリアサイン");
  EXPECT_EQ(readings.at("Biprime"), "Biプライム");
}

// --- Cursor marks.

Cursors cursors(Cursor pos, Cursor anchor, std::vector<int> selected = {}) {
  // Callers that leave out the indexes get an empty selection, which changes how a blank is
  // marked.
  Cursors c{pos, anchor, {}};
  c.selection.indexes = std::move(selected);
  return c;
}
constexpr bool kLeft = false;
constexpr bool kRight = true;

TEST(SpokenText, CursorMarksStandWhereTheCursorStands) {
  const ExprP blank = parse("?");
  EXPECT_EQ(ExprAltText(blank, nullptr), "はてな");
  // A blank with the caret at its left edge and nothing selected.
  {
    // With nothing selected, the caret mark follows the blank even though the cursor is at the
    // left edge. Once index 0 is selected, the edges decide the sides again.
    const Cursors c = cursors({kLeft, blank}, {kLeft, blank});
    EXPECT_EQ(ExprAltText(blank, &c), "(はてな)[カーソル]");
  }
  // The blank itself selected, caret at the left edge.
  {
    const Cursors c = cursors({kLeft, blank}, {kRight, blank}, {0});
    EXPECT_EQ(ExprAltText(blank, &c), "[カーソル](はてな)[いかり]");
  }

  const ExprP x = parse("x");
  {
    const Cursors c = cursors({kRight, x}, {kLeft, x}, {0});
    EXPECT_EQ(ExprAltText(x, &c), "[いかり](x)[カーソル]");
  }

  // The cursors below must point at these very child nodes, so the tree is parsed once and its
  // children are used directly.
  const ExprP sum = parse("(+ x y)");
  const ExprP& sx = sum->children[0];
  const ExprP& sy = sum->children[1];
  const struct {
    Cursors c;
    const char* spoken;
  } rows[] = {
      {cursors({kRight, sx}, {kRight, sx}), "((x)[カーソル]たすy)"},
      {cursors({kLeft, sx}, {kLeft, sx}), "([カーソル](x)たすy)"},
      // Two nodes at one place still mark both ends.
      {cursors({kLeft, sy}, {kRight, sx}), "((x)[いかり]たす[カーソル](y))"},
      {cursors({kRight, sy}, {kLeft, sx}, {0, 1}), "([いかり](x)たす(y)[カーソル])"},
      {cursors({kLeft, sx}, {kRight, sy}, {0, 1}), "([カーソル](x)たす(y)[いかり])"},
      // A reading that ends with ")" is not bracketed again.
      {cursors({kRight, sum}, {kRight, sum}), "(xたすy)[カーソル]"},
      // Cursors on another tree mark nothing.
      {cursors({kRight, x}, {kLeft, x}), "(xたすy)"},
  };
  for (const auto& r : rows) EXPECT_EQ(ExprAltText(sum, &r.c), r.spoken);

  // A mark inside a script is part of the script's reading; a reading that
  // does not end with ")" is bracketed.
  const ExprP scripts = parse("(# (sin : x) i :)");
  // The caret is on the subscript, so its mark lands inside the subscript's square brackets,
  // before they close.
  const Cursors onSub = cursors({kRight, scripts->children[1]}, {kRight, scripts->children[1]});
  EXPECT_EQ(ExprAltText(scripts, &onSub), "(サインx[下付き(i)[カーソル]])");
  const Cursors onBase = cursors({kLeft, scripts->children[0]}, {kLeft, scripts->children[0]});
  EXPECT_EQ(ExprAltText(scripts, &onBase), "([カーソル](サインx)[下付きi])");
}

// --- Messages.

ui::MessageElement text(std::string s) {
  ui::MessageElement e;
  e.Span = std::move(s);
  return e;
}
ui::MessageElement link(std::string s) {
  ui::MessageElement e = text(std::move(s));
  // The class is the only difference from a plain text element, so it alone makes the element
  // silent.
  e.Class = ui::MessageElementClass::Link;
  return e;
}
ui::MessageElement formula(std::string_view s) {
  ui::MessageElement e;
  e.Expr = parse(s);
  return e;
}
ui::MessageLineP line(std::vector<ui::MessageElement> elements) {
  auto l = std::make_shared<ui::MessageLine>();
  l->Elements = std::move(elements);
  return l;
}

TEST(SpokenText, MessagesSayTheirTextsAndFormulasButNotTheirLinks) {
  ui::Message m;
  m.Lines = {line({text("a"), link("実行"), formula("x")})};
  // Spoken elements are parted by one blank, and the link between them adds none of its own.
  EXPECT_EQ(ui::MessageAltText(m), "a x");
  // A line that ends with a link keeps the blank after the element before it.
  m.Lines = {line({text("a"), link("実行")}), line({formula("(# x : 2)"), text("b")})};
  // The first line yields "a " with its blank, and "; " joins it to the next, hence "a ; ".
  EXPECT_EQ(ui::MessageAltText(m), "a ; (xの2じょう) b");
  m.Lines = {};
  EXPECT_EQ(ui::MessageAltText(m), "");

  // Messages as the failure presets make them.
  const ui::MessageP error =
      ui::ErrorMessagePreset().Msg("${1}は定義されていません", {parse("(# x : 2)")});
  // The first argument takes the place of "${1}" as a formula element, so a blank separates it
  // from the text that follows.
  EXPECT_EQ(ui::MessageAltText(*error), "［エラー］ (xの2じょう) は定義されていません");
  const ui::FixDim fix{ui::StoreVarKey("v", 0), ng::dim1(ng::kBaseLength, 1)};
  EXPECT_EQ(ui::MessageAltText(*ui::quickFixMessage(fix)),
            "［修正候補］ 変数名:v,数字の添字:0個 の次元を [長さ]l に設定する  ");
}

}  // namespace
