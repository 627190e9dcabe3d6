/*
 * Checks how stored texts and numbers are turned into the values the engine works with, along with
 * the matrix test and the ordering of variable keys. Known texts map silently, while unknown ones
 * fall back to a fixed value and write one line to standard error. Since a fallback can equal a
 * valid result, many checks run inside stderrOf, which makes the diagnostic part of the
 * expectation.
 */
#include <gtest/gtest.h>

#include <string>

#include "ui/document/data.h"
#include "ui/expr/expr_text.h"

namespace {

// Runs f and returns what it wrote to standard error.
template <class F>
std::string stderrOf(F&& f) {
  ::testing::internal::CaptureStderr();
  // Expectations inside f report to standard output, so they do not mix with the captured text.
  // GoogleTest allows one capture of standard error at a time, so f must not start another.
  f();
  return ::testing::internal::GetCapturedStderr();
}

TEST(DataLoad, ImaginaryUnitLetters) {
  const struct {
    const char* stored;
    const char* letter;
  } rows[] = {{"small_i", "i"}, {"small_j", "j"}, {"large_i", "I"}, {"large_j", "J"}};
  for (const auto& row : rows) {
    EXPECT_EQ(stderrOf([&] { EXPECT_EQ(ui::Load(ui::ImagUnit{row.stored}), row.letter); }), "");
  }
  // The lookup is case sensitive: Small_i is as unknown as small_k, and an empty text is reported
  // too.
  for (const char* unknown : {"", "small_k", "Small_i"}) {
    EXPECT_EQ(stderrOf([&] { EXPECT_EQ(ui::Load(ui::ImagUnit{unknown}), "i"); }),
              std::string("missing value for ui.ImagUnit ") + unknown + "\n");
  }
}

TEST(DataLoad, EngineOptions) {
  const ng::Options defaults = ui::Load(ui::AdvOpt_Default());
  EXPECT_EQ(defaults.ExpandPolicy, 1);
  EXPECT_EQ(defaults.DenominatorPolicy, 2);
  EXPECT_TRUE(defaults.ChainRuleOnFallbackDeps && defaults.DiffIntoIntegral);
  EXPECT_FALSE(defaults.PreferSineSquared || defaults.NumericIntegralEnabled ||
               defaults.CalculusOnUnknownPower || defaults.CasualSubst ||
               defaults.AlwaysMergePower || defaults.CancelArcTrig || defaults.IndependentTangent);

  // A plain AdvOpt starts with its switches off, unlike AdvOpt_Default, which turns on the chain
  // rule and integral options. That is why those two are expected to be false below although
  // nothing here clears them.
  ui::AdvOpt a;
  a.PreferSineSquared = a.NumericIntegralEnabled = a.CalculusOnUnknownPower = true;
  a.CasualSubst = a.AlwaysMergePower = a.CancelArcTrig = true;
  a.ExpandPolicy.V = "always_expand";
  a.DenominatorPolicy.V = "common_base_dispatch";
  const ng::Options o = ui::Load(a);
  EXPECT_EQ(o.ExpandPolicy, 2);
  EXPECT_EQ(o.DenominatorPolicy, 1);
  EXPECT_TRUE(o.PreferSineSquared && o.NumericIntegralEnabled && o.CalculusOnUnknownPower &&
              o.CasualSubst && o.AlwaysMergePower && o.CancelArcTrig);
  EXPECT_FALSE(o.ChainRuleOnFallbackDeps || o.DiffIntoIntegral || o.IndependentTangent);
}

TEST(DataLoad, PoliciesKeepTheirStoredSpelling) {
  // The known spelling and the unknown one both give 0, so only the diagnostic tells a match from
  // the fallback. Changing the spelling in the lookup would make this stored text unknown.
  EXPECT_EQ(stderrOf([] { EXPECT_EQ(ui::Load(ui::ExpandPolicy{"never_exapnd"}), 0); }), "");
  EXPECT_EQ(stderrOf([] { EXPECT_EQ(ui::Load(ui::ExpandPolicy{"never_expand"}), 0); }),
            "missing value for ui.ExpandPolicy never_expand\n");
  EXPECT_EQ(stderrOf([] { EXPECT_EQ(ui::Load(ui::DenominatorPolicy{"never_dispatch"}), 0); }), "");
  EXPECT_EQ(stderrOf([] { EXPECT_EQ(ui::Load(ui::DenominatorPolicy{"gcd"}), 0); }),
            "missing value for ui.DenominatorPolicy gcd\n");
}

TEST(DataLoad, ApproximationConditionAndDigits) {
  EXPECT_TRUE(ui::Load(ui::ApproxCond{"large"}));
  EXPECT_FALSE(ui::Load(ui::ApproxCond{"small"}));
  // An unknown condition is treated like small, but with a diagnostic.
  EXPECT_EQ(stderrOf([] { EXPECT_FALSE(ui::Load(ui::ApproxCond{"huge"})); }),
            "missing value for ui.ApproxCond huge\n");

  const ui::Approx blank = ui::BlankApprox();
  EXPECT_EQ(ui::exprS(blank.Variable), "?");
  EXPECT_EQ(blank.Cond.V, "small");
  EXPECT_EQ(blank.Order, 1);
  EXPECT_FALSE(blank.Pole);

  EXPECT_EQ(stderrOf([] {
              // The accepted range is 2 to 33 inclusive: 1 and 34 lie just outside and give a
              // false result. Numbers out of range are not reported.
              for (int n : {-1, 0, 1, 34, 1000}) EXPECT_FALSE(ui::LoadRoundNumDigits(n)) << n;
              for (int n : {2, 8, 33}) EXPECT_EQ(ui::LoadRoundNumDigits(n), n);
            }),
            "");
}

TEST(DataLoad, MatrixNamesAndKeyOrder) {
  const auto key = [](const char* text, int arity = 0) {
    return ui::VarKey{ui::ParseExpr(text).value, arity};
  };
  EXPECT_TRUE(ui::IsMatrix(key("matrixA")));
  // For a subscripted name the base decides: matrixB counts in first place, but not as the
  // subscript of x.
  EXPECT_TRUE(ui::IsMatrix(key("(# matrixB x :)")));
  EXPECT_FALSE(ui::IsMatrix(key("matrix")));
  EXPECT_FALSE(ui::IsMatrix(key("Matrixa")));
  EXPECT_FALSE(ui::IsMatrix(key("(# x matrixB :)")));

  EXPECT_EQ(ui::VarKey_Compare(key("a"), key("b")), -1);
  // Case matters and follows character codes, where B is 66 and b is 98, so b sorts after B.
  EXPECT_EQ(ui::VarKey_Compare(key("b"), key("B")), 1);
  // With equal names the arity decides, so a with 2 arguments comes after a with 1.
  EXPECT_EQ(ui::VarKey_Compare(key("a", 2), key("a", 1)), 1);
  EXPECT_EQ(ui::VarKey_Compare(key("a", 2), key("a", 2)), 0);
  // A subscripted name against a plain one: by text form, "(" before letters.
  EXPECT_EQ(ui::VarKey_Name_Compare(key("(# v y :)"), key("a")), -1);
  // The bases are equal here, so the subscripts decide, and y sorts after x.
  EXPECT_EQ(ui::VarKey_Name_Compare(key("(# v y :)"), key("(# v x :)")), 1);
  ui::VarOptItem x, y;
  x.VarKey = key("x");
  y.VarKey = key("y");
  EXPECT_EQ(ui::VarOptItem_CompareByKey(x, y), -1);

  const ui::VarOptItem blank = ui::VarOptItem_Blank();
  EXPECT_EQ(ui::exprS(blank.VarKey.Name), "?");
  EXPECT_EQ(ui::exprS(blank.Dimension), "$1.0");
  EXPECT_TRUE(blank.RangeDefault);
}

}  // namespace
