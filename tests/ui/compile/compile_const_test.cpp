/*
 * Checks how symbols naming physical constants compile when different sets of constants are
 * enabled. Each table case clears the previous constants, enables its own keys, compiles an editor
 * tree, and compares the result with engine text whose key placeholders are filled from the same
 * symbol map. Further tests cover the query that must leave the arena alone, the refusal to assign
 * to a constant, and the way back to editor trees. The last two need no fixture and work on stored
 * constant names alone.
 */
#include "ui/compile/compile_const.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "compile_fixture.h"
#include "ui/compile/constants.h"

namespace ui::testing {
namespace {

struct constantCase {
  std::initializer_list<ng::ConstKey> enabled;
  const char* text;
  // The expected engine form, each enabled constant written {key}.
  const char* engine;
  // The expected hasMacro flag, which tells a direct hit from a substitution. With only key 2
  // enabled, "e" and "(# e CGS :)" both give {2}, but only the plain "e" sets the flag.
  bool macro;
};

class ConstantTest : public CompileTest {
 protected:
  // The engine text with {key} replaced by the constant's symbol.
  std::string Expected(std::string text) {
    // Each pass replaces the first remaining placeholder. In "(Div {11} (Mul 2 pi))" open is 5 and
    // close is 8, so the key is 11 and four characters give way to "#" and the symbol's code.
    // Every key in braces must be enabled beforehand, or the map has no entry for it.
    for (std::size_t open; (open = text.find('{')) != std::string::npos;) {
      const std::size_t close = text.find('}', open);
      const int key = std::stoi(text.substr(open + 1, close - open - 1));
      text.replace(open, close - open + 1, "#" + std::to_string(constMap.at(key)));
    }
    // Reading and printing the text again puts it in the same printed form as the compiled result,
    // so the two strings can be compared.
    return Show(X(text));
  }
};

TEST_F(ConstantTest, EnabledConstantsAndTheirExpansions) {
  // Several rows differ only in the enabled set, which pins the precedence. "(# epsilon 0 :)" uses
  // {7} with keys 6 and 7, but is built from {6} and {8} once 8 joins them. Likewise "F" is {17}
  // with 15 and 17, but a product with 1 and 15.
  const constantCase cases[] = {
      {{}, "e", "\"e\"", false},
      {{1}, "e", "{1}", false},
      {{1, 2}, "e", "{1}", false},
      {{1, 2}, "(# e CGS :)", "{2}", false},
      // Only the CGS charge: e means it, as a substitution.
      {{2}, "e", "{2}", true},
      {{2}, "(# e CGS :)", "{2}", false},
      {{3}, "(# m e :)", "{3}", false},
      {{6, 7, 8}, "(# epsilon 0 :)", "(Div 1 (Mul (Pow {6} 2) {8}))", true},
      {{6, 7}, "(# epsilon 0 :)", "{7}", false},
      {{7}, "(# epsilon 00 :)", "epsilon_0", false},
      {{11, 12}, "hbar", "(Div {11} (Mul 2 pi))", true},
      {{12}, "hbar", "{12}", false},
      {{13, 15, 16}, "R", "(Mul {15} {13})", true},
      {{1, 15, 17}, "F", "(Mul {15} {1})", true},
      {{15, 17}, "F", "{17}", false},
      {{19}, "(# V m :)", "{19}", true},
      {{18, 19}, "(# V m :)", "{18}", false},
      {{6}, "(# c : 2)", "(Pow {6} 2)", false},
      {{9, 10}, "(* G g)", "(Mul {9} {10})", false},
      {{14}, "sigma", "{14}", false},
  };
  for (const constantCase& k : cases) {
    SCOPED_TRACE(k.text);
    // Without this, keys enabled for an earlier row would still be in effect, and a macro flag
    // once set would carry over.
    Reset();
    EnableConstants(k.enabled);
    const outcome o = Compile(k.text);
    ASSERT_EQ(o.code, 0) << o;
    EXPECT_EQ(o.engine, Expected(k.engine));
    EXPECT_EQ(ctx.state.hasMacro, k.macro);
  }
}

TEST_F(ConstantTest, AskingBuildsNothing) {
  EnableConstants({6, 7, 8});
  // Compiling "(# epsilon 0 :)" with these keys would build a quotient and set hasMacro. The query
  // must answer true without doing either, so the arena length is compared before and after.
  const std::int32_t before = m.Length();
  EXPECT_TRUE(isConst(Parse("(# epsilon 0 :)"), ctx));
  EXPECT_TRUE(isConst(Parse("c"), ctx));
  EXPECT_FALSE(isConst(Parse("(# c : 2)"), ctx));
  EXPECT_FALSE(isConst(Parse("(# c x :)"), ctx));
  EXPECT_FALSE(isConst(Parse("G"), ctx));
  EXPECT_EQ(m.Length(), before);
  EXPECT_FALSE(ctx.state.hasMacro);
}

TEST_F(ConstantTest, ConstantsAreNoVariables) {
  EnableConstants({6, 3});
  outcome o;
  Compile1("(= c 2)", true, &o);
  EXPECT_EQ(o, fails(21, {"c"}));
  // Outcome reports whatever failure err holds, so a stale one would be taken for the result of
  // the next compile.
  err = compileError{};
  EXPECT_EQ(Compile("(sum (= (# m e :) 1) 2 x)"), fails(21, {"(# m e :)"}));
  err = compileError{};
  // A constant that is not enabled is an ordinary variable.
  Compile1("(= G 2)", true, &o);
  EXPECT_EQ(o.code, 0);
}

TEST_F(ConstantTest, ResultsShowTheEditorForm) {
  EnableConstants({3, 13});
  const decompileContext dc{m, nullptr, *scope, cfg, constSymbols};
  EXPECT_EQ(exprS(decompileConst(constMap.at(3), dc)), "(# m e :)");
  EXPECT_EQ(exprS(decompileConst(constMap.at(13), dc)), "(# k B :)");
  // Two calls for the same symbol must give distinct nodes, not one shared tree.
  EXPECT_NE(decompileConst(constMap.at(3), dc), decompileConst(constMap.at(3), dc));
  // The quantity for key 6 gets a symbol here but was not enabled, so constSymbols has no entry
  // for it and the result is null.
  EXPECT_EQ(decompileConst(scope->AddQty(ng::Qty(6)), dc), nullptr);
  EXPECT_EQ(exprS(constantExpr(7)), "(# epsilon 0 :)");
}

TEST(CollectConstDoubleSymbols, TheTwoPartConstantsInEffect) {
  const auto pairs = [](std::vector<std::string> names) {
    std::vector<std::string> out;
    for (const constNamePair& p : CollectConstDoubleSymbols(names)) out.push_back(p.A + "_" + p.B);
    // Sorting makes the comparison independent of the order in which the pairs are collected.
    std::sort(out.begin(), out.end());
    return out;
  };
  EXPECT_EQ(pairs({"molar_gas_volume_stp"}), (std::vector<std::string>{"V_m", "V_mSTP"}));
  EXPECT_EQ(pairs({"elementary_charge_cgs", "speed_of_light", "electric_constant", "bogus"}),
            std::vector<std::string>{"e_CGS"});
  EXPECT_TRUE(pairs({}).empty());
}

TEST(LoadConstants, StoredNamesInKeyOrder) {
  const auto names = StoredConstantNames();
  ASSERT_EQ(names.size(), 19u);
  for (std::size_t i = 0; i < names.size(); ++i) {
    EXPECT_EQ(names[i].key, static_cast<ng::ConstKey>(i + 1));
    EXPECT_EQ(LoadConstant(names[i].name), std::make_pair(names[i].key, true));
  }
  ::testing::internal::CaptureStderr();
  // Four names give two keys: the unknown one is reported on stderr and skipped, and the repeated
  // one counts once.
  const util::Set<ng::ConstKey> keys =
      LoadConstants({"speed_of_light", "nope", "speed_of_light", "boltzmann_constant"});
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "missing value for ui.Constant nope\n");
  EXPECT_EQ(keys.Size(), 2u);
  EXPECT_TRUE(keys.Has(6));
  EXPECT_TRUE(keys.Has(13));
}

}  // namespace
}  // namespace ui::testing
