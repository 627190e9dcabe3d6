/*
 * Tests the zero and unit matrix leaves in both directions. Going in, the subscript determines the
 * size, and the engine result is a fully written matrix; refused sizes must also leave the arena
 * as it was. Coming back, a matrix is recognised by its entries and shown as the shortest leaf, or
 * as nothing when it is neither zero nor unit.
 */
#include "ui/compile/compile_mat01.h"

#include <gtest/gtest.h>

#include "compile_fixture.h"

namespace ui::testing {
namespace {

class SpecialMatrixTest : public CompileTest {};

TEST_F(SpecialMatrixTest, SizesFromTheSubscript) {
  // A single number n gives 'zero a column of n rows, and a pair gives rows and columns, so (& 1
  // 5) is one row of five. Without a subscript 'zero is 3 × 1 and 'unit 3 × 3. 'unit takes only a
  // pair: 3 alone fails with 13, and unequal sizes with 14.
  const compileRow rows[] = {
      {"'zero", ok("(Mat [0] [0] [0])")},
      {"'unit", ok("(Mat [1 0 0] [0 1 0] [0 0 1])")},
      {"(# 'zero 2 :)", ok("(Mat [0] [0])")},
      {"(# 'zero (& 1 5) :)", ok("(Mat [0 0 0 0 0])")},
      {"(# 'zero (& 2 2) :)", ok("(Mat [0 0] [0 0])")},
      {"(# 'unit (& 2 2) :)", ok("(Mat [1 0] [0 1])")},
      {"(# 'zero 1 :)", fails(13, {"1"})},
      {"(# 'zero (& 1 1) :)", fails(13, {"(& 1 1)"})},
      {"(# 'zero x :)", fails(13, {"x"})},
      {"(# 'zero (& 2 3 4) :)", fails(13, {"(& 2 3 4)"})},
      // A zero in a list is no size, and no matrix is made for it.
      {"(# 'zero (& 0 5) :)", fails(13, {"(& 0 5)"})},
      {"(# 'zero (& 5 0) :)", fails(13, {"(& 5 0)"})},
      {"(# 'unit 3 :)", fails(13, {"3"})},
      {"(# 'unit (& 2 3) :)", fails(14, {"(& 2 3)"})},
      {"(# 'unit (& 0 0) :)", fails(13, {"(& 0 0)"})},
      {"(# 'zero (& 11 2) :)", fails(12, {"(# 'zero (& 11 2) :)"})},
      {"(# 'unit (& 11 11) :)", fails(12, {"(# 'unit (& 11 11) :)"})},
      {"(# 'zero 99999999999 :)", fails(11, {"(# 'zero 99999999999 :)"})},
      // A power of a special matrix is a matrix power.
      {"(# 'unit (& 2 2) 3)", ok("(MatPow (Mat [1 0] [0 1]) 3)")},
  };
  for (const compileRow& r : rows) {
    err = compileError{};
    // Parsing makes an editor tree, not arena cells, so any growth comes from compiling. Equal
    // lengths after a failure show that the size was rejected before any entry was built.
    const std::size_t before = static_cast<std::size_t>(m.Length());
    const outcome got = Compile(r.text);
    EXPECT_EQ(got, r.expected) << r.text;
    if (r.expected.code != 0) {
      EXPECT_EQ(static_cast<std::size_t>(m.Length()), before) << r.text << ": cells were built";
    }
  }
}

TEST_F(SpecialMatrixTest, ResultsShowTheLeavesAgain) {
  const ConstKeyMap noConstants;
  const decompileContext dc{m, nullptr, *scope, cfg, noConstants};
  struct row {
    const char* engine;
    const char* editor;  // "" for no special matrix
  };
  // The default sizes come back without a subscript, and a zero column of another height gets one
  // number: four rows give 4. One wrong entry, such as the 2 below the diagonal or x on it, is
  // enough to rule out 'unit.
  const row rows[] = {
      {"(Mat [0] [0] [0])", "'zero"},
      {"(Mat [0] [0] [0] [0])", "(# 'zero 4 :)"},
      {"(Mat [0 0] [0 0])", "(# 'zero (& 2 2) :)"},
      {"(Mat [0 0 0 0 0])", "(# 'zero (& 1 5) :)"},
      {"(Mat [1 0 0] [0 1 0] [0 0 1])", "'unit"},
      {"(Mat [1 0] [0 1])", "(# 'unit (& 2 2) :)"},
      {"(Mat [1 0 0] [0 1 0] [0 2 1])", ""},
      {"(Mat [1 0] [0 x])", ""},
  };
  for (const row& r : rows) {
    const ExprP e = decompileSpecialMatrix(X(r.engine), dc);
    // A null result is mapped to the empty text that marks such rows.
    EXPECT_EQ(e ? exprS(e) : "", r.editor) << r.engine;
  }
}

}  // namespace
}  // namespace ui::testing
