/*
 * Tests how variable keys, dependency lists and ranges are turned into typeset nodes and spoken
 * text. Each table row builds a key from a parsed expression, then compares the printed node tree
 * and the alternative text with the expected strings. No window is opened.
 */
#include "ui/document/win_varopt_item.h"

#include <gtest/gtest.h>

#include "ui/expr/expr_text.h"
#include "ui/typeset/node_print.h"

namespace ui {
namespace {

ExprP KeyName(const char* text) {
  return ParseExpr(text).value;
}

TEST(VarKeyDisplay, OneQuestionMarkPerNumericSubscript) {
  const struct {
    const char* name;
    int arity;
    const char* node;
    const char* spoken;
  } rows[] = {
      {"x", 0, "'x'i", "変数名:x,数字の添字:0個"},
      {"x", 1, "scr3['x'i row6['?'] _]", "変数名:x,数字の添字:1個"},
      {"x", 3, "scr3['x'i row6[row1.5['?' ','] row1.5['?' ','] '?'] _]", "変数名:x,数字の添字:3個"},
      // Arities a hand-edited document may hold: shown as the engine reads them.
      {"x", 2000000000, "scr3['x'i row6[row1.5['?' ','] row1.5['?' ','] row1.5['?' ','] '?'] _]",
       "変数名:x,数字の添字:4個"},
      {"x", -3, "'x'i", "変数名:x,数字の添字:0個"},
      // A multi-part name has no numeric subscripts of its own.
      {"(# a (& x y) :)", 0, "scr3['a'i row6[row1.5['x'i^a ','] 'y'i^a] _]",
       "変数名:a_x,y,数字の添字:0個"},
      // Not a name: nothing to say.
      {"(+ a b)", 0, "row7.5['a'i row7.5['+' 'b'i]]", ""},
  };
  for (const auto& r : rows) {
    // The arity is held between 0 and 4: 2000000000 gives four question marks and -3 none. Commas
    // stand between the marks, so arity 3 prints two pairs of mark and comma and then a lone mark.
    const VarKey key{KeyName(r.name), r.arity};
    EXPECT_EQ(node_print::print(varKeyN(key)), r.node) << r.name << " " << r.arity;
    EXPECT_EQ(varKeyAltText(key), r.spoken) << r.name << " " << r.arity;
  }
}

TEST(VarKeyDisplay, DependencyLists) {
  // An empty list still gives a row node, with nothing in it.
  EXPECT_EQ(node_print::print(depsN({})), "row6[]");
  EXPECT_EQ(node_print::print(depsN({{KeyName("x"), 0}, {KeyName("y"), 1}})),
            "row6[row1.5['x'i ','] scr3['y'i row6['?'] _]]");
}

TEST(RangeDisplay, ShownAndSpoken) {
  const struct {
    const char* name;
    bool rangeDefault;
    const char* scalar;
    int rows, columns;
    const char* element;
    const char* node;
    const char* spoken;
  } rows[] = {
      {"x", true, "integer", 3, 1, "real", "_", "既定値"},
      {"x", false, "integer", 3, 1, "real", "\"整数\"", "整数"},
      {"x", false, "real_plus", 0, 0, "", "\"実数（＋）\"", "実数（＋）"},
      {"matrixA", false, "integer", 3, 1, "real", "\"3 次元 実ベクトル\"", "3 次元 実ベクトル"},
      {"matrixA", false, "", 2, 4, "complex", "\"2×4 複素行列\"", "2×4 複素行列"},
      // A stored size the window never stores: as the engine reads it.
      {"matrixA", false, "", 1, 1, "real", "\"3 次元 実ベクトル\"", "3 次元 実ベクトル"},
      {"matrix", false, "complex", 2, 2, "real", "\"複素数\"", "複素数"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    // The name decides which settings count: matrixA reads the size and element range and ignores
    // the scalar one, while x and the plain name matrix read the scalar range. With rangeDefault
    // set, neither is shown.
    const VarKey key{KeyName(r.name), 0};
    EXPECT_EQ(
        node_print::print(rangeN(key, r.rangeDefault, {r.scalar}, r.rows, r.columns, {r.element})),
        r.node);
    EXPECT_EQ(rangeAltText(key, r.rangeDefault, {r.scalar}, r.rows, r.columns, {r.element}),
              r.spoken);
  }
}

}  // namespace
}  // namespace ui
