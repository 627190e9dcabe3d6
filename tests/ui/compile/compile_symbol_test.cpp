/*
 * Checks how a symbol with a subscript is translated: the subscript becomes part of the name, a
 * run of digits or a list of integer indexes, or it is refused with a code and the part at fault.
 * The table goes through Compile, while later tests call the name helpers directly and turn
 * registered names back into trees. A last fixture changes the letter of the imaginary unit.
 */
#include "ui/compile/compile_symbol.h"

#include <gtest/gtest.h>

#include "compile_fixture.h"

namespace ui::testing {
namespace {

class CompileSymbolTest : public CompileTest {};

TEST_F(CompileSymbolTest, SubscriptsAreNamesThenDigitsThenIndexes) {
  // Each digit is an element of its own: (& 1 2) gives a_12, while a single 12 fails with code 18.
  // A number beyond 32 bits fails earlier, with code 11. Five elements are too many for names and
  // digits alike. One index among digits turns the whole subscript into indexes, as (& 1 k) shows.
  const compileRow rows[] = {
      {"x", ok("x")},
      {"pi", ok("pi")},
      {"i", ok("i")},
      // A multi-part name: symbols that are not integer-valued.
      {"(# a x :)", ok("a_x")},
      {"(# a (& x y) :)", ok("a_x,y")},
      // Digits.
      {"(# a 1 :)", ok("a_1")},
      {"(# a (& 1 2) :)", ok("a_12")},
      {"(# a (& 0 0 9 9) :)", ok("a_0099")},
      {"(# a 12 :)", fails(18, {"12"})},
      {"(# a (& 10 x) :)", fails(18, {"10"})},
      {"(# a 99999999999 :)", fails(11, {"99999999999"})},
      {"(# a (& 1 2 3 4 5) :)", fails(19, {"(& 1 2 3 4 5)"})},
      {"(# a (& x y z k n) :)", fails(19, {"(& x y z k n)"})},
      // Indexes: integer-valued symbols and expressions.
      {"(# a n :)", ok("(SymN1 a n)")},
      {"(# a (& 1 k) :)", ok("(SymN2 a 1 k)")},
      {"(# a (+ n 1) :)", ok("(SymN1 a (Add n 1))")},
      {"(# a (& n 12) :)", fails(18, {"12"})},
      {"(# a (- 1) :)", fails(18, {"(- 1)"})},
      // An index that is not an integer fails its range.
      {"(# a (& 1 x) :)", fails(8, {"(# a (& 1 x) :)"})},
      // Reserved letters must be integer-valued.
      {"(# a l :)", fails(17, {"l"})},
      {"(# a (& x l) :)", fails(17, {"l"})},
      // Names that are words of the editor.
      {"sqrt", fails(15, {"sqrt"})},
      {"sin", fails(15, {"sin"})},
      {"root", fails(15, {"root"})},
      {"(# sinh 1 :)", fails(15, {"sinh"})},
      // Built-ins take no subscript.
      {"(# pi 1 :)", fails(20, {"pi"})},
      {"(# i 1 :)", fails(20, {"i"})},
      // A subscript of names makes a name first, whatever the base.
      {"(# pi x :)", ok("pi_x")},
      {"(# 3 2 :)", fails(20, {"3"})},
  };
  ExpectRows(rows);
}

TEST_F(CompileSymbolTest, MultiPartNamesAreRegisteredAsText) {
  EXPECT_EQ(Compile("(# a (& x y) :)"), ok("a_x,y"));
  EXPECT_NE(symbols->Find("a_x,y"), 0);
  EXPECT_EQ(exprS(decompileMultiSymbol("a_x,y")), "(# a (& x y) :)");
  EXPECT_EQ(exprS(decompileMultiSymbol("a_x")), "(# a x :)");
  // A name without a subscript has nothing to split, which is reported as a null tree.
  EXPECT_EQ(decompileMultiSymbol("a"), nullptr);
  // The same name met twice is the same symbol.
  const ng::Expr first = compile(Parse("(# a x :)"), ctx);
  // The two trees are parsed separately, so the equal handles come from the name and not from a
  // shared node.
  const ng::Expr second = compile(Parse("(# a x :)"), ctx);
  EXPECT_EQ(first, second);
}

TEST_F(CompileSymbolTest, MultiPartSubscriptsReadWithoutARecordRecordNothing) {
  EXPECT_EQ(checkMultiSymbolSubscript(Parse("(& x y)"), &symCfg, nullptr),
            (std::vector<std::string>{"x", "y"}));
  // With no record to write to, a refusal shows up as an empty list. The reserved letter l, the
  // integer-valued n and a null configuration all end that way, so the caller can't tell them
  // apart.
  EXPECT_TRUE(checkMultiSymbolSubscript(Parse("(& x l)"), &symCfg, nullptr).empty());
  EXPECT_TRUE(checkMultiSymbolSubscript(Parse("(& x n)"), &symCfg, nullptr).empty());
  EXPECT_TRUE(checkMultiSymbolSubscript(Parse("x"), nullptr, nullptr).empty());
  const ng::SymbolConfig blank;
  EXPECT_EQ(checkMultiSymbolSubscript(Parse("x"), &blank, nullptr), std::vector<std::string>{"x"});
  EXPECT_EQ(multiSymbolName("V", {"m", "STP"}), "V_m,STP");
}

TEST_F(CompileSymbolTest, InvalidNamesAnywhereInATree) {
  EXPECT_TRUE(hasInvalidSymbolName(Parse("(+ x (* 2 cbrt))")));
  // The sin that heads a function is not a symbol, so it does not count as a bad name.
  EXPECT_FALSE(hasInvalidSymbolName(Parse("(+ x (sin : y))")));
  // True means the name may be used. The whole word is compared, so Sinus passes although it
  // begins with sin, and the capital in Sin does not save it.
  EXPECT_TRUE(checkSymbolName("Sinus"));
  EXPECT_FALSE(checkSymbolName("Sin"));
}

class ImaginaryJTest : public CompileTest {
 protected:
  ImaginaryJTest() : CompileTest(kDeclarations, "j") {}
};

TEST_F(ImaginaryJTest, TheImaginaryUnitLetterComesFromTheConfiguration) {
  EXPECT_EQ(Compile("j"), ok("i"));
  // With j as the imaginary unit, i is an ordinary symbol, printed in quotes to tell it from the
  // unit.
  EXPECT_EQ(Compile("i"), ok("\"i\""));
}

}  // namespace
}  // namespace ui::testing
