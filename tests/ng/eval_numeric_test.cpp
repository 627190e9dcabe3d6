#include "ng/numeric/eval_numeric.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "df/elementary.h"
#include "engine_fixture.h"
#include "eval_numeric_table.h"
#include "numeric_testing.h"
#include "support/expect_panic.h"
#include "unit_testing.h"

namespace {

using numeric_testing::C;
using numeric_testing::listOf;
using numeric_testing::relativeError;
using numeric_testing::sameValue;
using numeric_testing::show;
using unit_testing::text;
using unit_testing::unitOf;

using ng::ComplexList;
using ng::Numeric;
using ng::NumericBindings;
using ng::NumericException;
using ng::OptNumeric;
using ng::Unit;

using numeric_testing::kFlag0;
using numeric_testing::kFlag1;
using numeric_testing::kNoFlags;

class EvalNTest : public ng::testing::EngineTest {
 protected:
  // Defines a symbol of the text form by its one-sample numeric value.
  void define(std::string_view name, df::Complex value, Unit unit) {
    ctx.defsN[Code(name)] = Numeric::Scalar(std::move(unit), listOf({value}));
  }
  void defineDefaults() {
    define("x", C("0.7"), ng::EmptyUnit());
    define("z", C("1", "2"), ng::EmptyUnit());
  }

  // The value without the range check EvalN makes first: the tables feed raw
  // inputs (1/0, log(-1), dimensioned arguments) that the check refuses.
  Numeric N(std::string_view text) { return ng::EvalN2(ctx, X(text), NumericBindings(), 1); }

  // The raw value of evalN with its flags, before the unit is simplified.
  OptNumeric raw(std::string_view text, NumericException& F, int n = 1,
                 const NumericBindings& B = NumericBindings()) {
    ng::NumericCache cache;
    return ng::evalN(ctx, X(text), B, &cache, n, F);
  }

  // A binding of the text form's symbol to dimensionless samples.
  NumericBindings bind(std::string_view name, ComplexList samples) {
    return NumericBindings().Inserted(Code(name), Numeric::Scalar(ng::EmptyUnit(), samples));
  }
};

void expectOne(const Numeric& v, const char* re, const char* unit, const char* what,
               double tolerance = 1e-33) {
  ASSERT_TRUE(v.Value.Present()) << what;
  ASSERT_EQ(v.Value.size(), 1) << what;
  EXPECT_LT(relativeError(v.Value[0], C(re)), tolerance) << what << " = " << show(v.Value[0]);
  EXPECT_EQ(text(v.Unit), unit) << what;
}

TEST_F(EvalNTest, AgreesWithMpmathOnEveryScalarKind) {
  defineDefaults();
  for (const auto& c : eval_numeric_table::kCases) {
    const Numeric v = N(c.expr);
    EXPECT_EQ(v.Exception, kNoFlags) << c.expr;
    ASSERT_TRUE(v.Value.Present()) << c.expr;
    ASSERT_EQ(v.Value.size(), 1);
    EXPECT_LT(relativeError(v.Value[0], C(c.re, c.im)), c.tolerance)
        << c.expr << " = " << show(v.Value[0]);
    EXPECT_EQ(v.GroupSize, 0);
  }
}

TEST_F(EvalNTest, ZeroHasNoUnit) {
  const Numeric v = N("0");
  ASSERT_TRUE(v.Value.Present());
  EXPECT_TRUE(sameValue(v.Value[0], df::ZeroC));
  EXPECT_FALSE(v.Unit.has_value());
  EXPECT_EQ(v.Exception, kNoFlags);
  EXPECT_EQ(text(N("3").Unit), "(none)");
}

TEST_F(EvalNTest, SumsTakeTheFirstTermsUnit) {
  NumericException F;
  const OptNumeric ab = raw("(Add (Qty 2 m) (Qty 30 cm))", F);
  ASSERT_TRUE(ab.has_value());
  EXPECT_TRUE(sameValue(ab->Value[0], C("2.3")));
  EXPECT_EQ(text(ab->Unit), "m^1");
  const OptNumeric ba = raw("(Add (Qty 30 cm) (Qty 2 m))", F);
  ASSERT_TRUE(ba.has_value());
  EXPECT_TRUE(sameValue(ba->Value[0], C("230")));
  EXPECT_EQ(text(ba->Unit), "cm^1");
  EXPECT_EQ(F, kNoFlags);
  // Simplifying the unit keeps a single named unit of the default's shape.
  expectOne(N("(Add (Qty 30 cm) (Qty 2 m))"), "230", "cm^1", "30 cm + 2 m");
  // The literal 0 fixes no unit: it adds to any unit, before or after.
  expectOne(N("(Add (Qty 2 m) 0)"), "2", "m^1", "2 m + 0");
  expectOne(N("(Add 0 (Qty 2 m) (Qty 5 cm))"), "2.05", "m^1", "0 + 2 m + 5 cm");
  expectOne(N("(Add 0 -3)"), "-3", "(none)", "0 + -3");
  const Numeric zeros = N("(Add 0 0)");
  EXPECT_TRUE(sameValue(zeros.Value[0], df::ZeroC));
  EXPECT_FALSE(zeros.Unit.has_value());
}

TEST_F(EvalNTest, UnitMismatchInASumKeepsAValueButSetsFlagOne) {
  NumericException F;
  const OptNumeric v = raw("(Add 1 (Qty 1 m))", F);
  ASSERT_TRUE(v.has_value());
  EXPECT_TRUE(v->Value[0].NaN());
  EXPECT_EQ(F, kFlag1);
  EXPECT_EQ(N("(Add 1 (Qty 1 m))").Exception, kFlag1);
}

TEST_F(EvalNTest, PowersAndTheirUnits) {
  NumericException F;
  const OptNumeric cube = raw("(Pow (Qty 2 m) 3)", F);
  ASSERT_TRUE(cube.has_value());
  EXPECT_TRUE(sameValue(cube->Value[0], C("8")));
  EXPECT_EQ(text(cube->Unit), "m^3");
  const OptNumeric root = raw("(Pow (Qty 4 m^2) (Div 1 2))", F);
  ASSERT_TRUE(root.has_value());
  EXPECT_TRUE(sameValue(root->Value[0], C("2")));
  EXPECT_EQ(text(root->Unit), "m^1");
  EXPECT_EQ(text(raw("(Pow (Qty 2 m) (Div 3 -2))", F)->Unit), "m^-3/2");
  // The real cube root of a negative number, never a complex value.
  const OptNumeric cubeRoot = raw("(Pow -8 (Div 1 3))", F);
  EXPECT_LT(relativeError(cubeRoot->Value[0], C("-2")), 1e-32);
  EXPECT_TRUE(cubeRoot->Value[0].Y.ExactlyZero());
  EXPECT_EQ(F, kNoFlags);
}

TEST_F(EvalNTest, AnExponentThatIsOneIntegerInEverySampleTakesTheIntegerPower) {
  NumericException F;
  const OptNumeric same =
      raw("(Pow (Qty 2 m) t)", F, 3, bind("t", listOf({C("2"), C("2"), C("2")})));
  ASSERT_TRUE(same.has_value());
  EXPECT_EQ(text(same->Unit), "m^2");
  EXPECT_TRUE(sameValue(same->Value[2], C("4")));
  EXPECT_EQ(F, kNoFlags);
  // Exponents that differ between samples take the complex power, whose
  // base must be dimensionless.
  const OptNumeric differ =
      raw("(Pow (Qty 2 m) t)", F, 3, bind("t", listOf({C("1"), C("2"), C("3")})));
  EXPECT_FALSE(differ.has_value());
  EXPECT_EQ(F, kFlag1);
  NumericException G;
  const OptNumeric two = raw("(Pow 2 t)", G, 3, bind("t", listOf({C("1"), C("2"), C("3")})));
  ASSERT_TRUE(two.has_value());
  EXPECT_TRUE(sameValue(two->Value[2], C("8")));
  EXPECT_EQ(text(two->Unit), "(none)");
}

TEST_F(EvalNTest, DimensionedArgumentsOfFunctionsHaveNoValue) {
  define("a", C("2"), unitOf({{"m", 1}}));
  define("x", C("0.5"), ng::EmptyUnit());
  for (const char* e : {"(Sin a)", "(Log e a)", "(Log a 2)", "(Pow e a)", "(Cexp a)", "(Ai a)",
                        "(Pow 2 (Mul a x))"}) {
    NumericException F;
    EXPECT_FALSE(raw(e, F).has_value()) << e;
    EXPECT_TRUE(F.UnitConversionFailed) << e;
  }
  // Functions of complex values that keep the operand's unit.
  define("w", C("3", "-4"), unitOf({{"m", 1}}));
  expectOne(N("(Abs w)"), "5", "m^1", "|w|");
  expectOne(N("(Imag w)"), "-4", "m^1", "Im w");
  expectOne(N("(Real (Mul w (Qty 10 cm)))"), "0.3", "m^2", "Re(w·10 cm)");
  expectOne(N("(Arg (Mul w (Pow a -1)))"), "-0.9272952180016122324285124629224288", "(none)",
            "arg(w/a)", 1e-33);
  const Numeric conj = N("(Conj w)");
  EXPECT_TRUE(sameValue(conj.Value[0], C("3", "4")));
  EXPECT_EQ(text(conj.Unit), "m^1");
}

TEST_F(EvalNTest, InvalidDecimalOperationsGiveNaNAndFlagZero) {
  for (const char* e : {"(Log e -1)", "(Asin 2)", "(Pow 0 0)", "(Clog 0)"}) {
    const Numeric v = N(e);
    EXPECT_EQ(v.Exception, kFlag0) << e;
    ASSERT_TRUE(v.Value.Present()) << e;
    EXPECT_TRUE(v.Value[0].NaN()) << e;
  }
}

TEST_F(EvalNTest, DivisionByZeroIsNotAvailableNotAUnitError) {
  for (const char* e : {"(Div 1 0)", "(Pow 0 -1)", "(Div (Sin 2) 0)"}) {
    const Numeric v = N(e);
    EXPECT_EQ(v.Exception, kFlag0) << e;
  }
  // Zero as a value with a unit divides like any other number.
  const Numeric v = N("(Div 1 (Qty 0 m))");
  EXPECT_EQ(v.Exception, kNoFlags);
  EXPECT_TRUE(v.Value[0].Inf());
  EXPECT_EQ(text(v.Unit), "m^-1");
  // A failed denominator does not turn into a unit error either.
  EXPECT_EQ(N("(Div 1 (Sin (Qty 2 m)))").Exception, (NumericException{true, true, false, false}));
}

TEST_F(EvalNTest, RealFunctionsKeepTheImaginaryPartOfTheirArgument) {
  define("z", C("1", "2"), ng::EmptyUnit());
  define("r", C("1"), ng::EmptyUnit());
  // sin z is not sin 1; real arguments keep the real functions' digits.
  const Numeric s = N("(Sin z)");
  EXPECT_LT(relativeError(s.Value[0], C("3.165778513216168146740734617191906",
                                        "1.959601041421605897070352049989358")),
            1e-32);
  EXPECT_TRUE(sameValue(N("(Sin r)").Value[0], df::Sin(df::One(), nullptr).Complex()));
  // Airy functions have no complex form: NaN and flag 0.
  const Numeric ai = N("(Ai z)");
  EXPECT_EQ(ai.Exception, kFlag0);
  EXPECT_TRUE(ai.Value[0].NaN());
  EXPECT_EQ(N("(Ai r)").Exception, kNoFlags);
}

TEST_F(EvalNTest, DefinitionsAreRepeatedOverSamples) {
  define("c", C("1.5"), unitOf({{"s", 1}}));
  NumericException F;
  const OptNumeric v = raw("c", F, 100);
  ASSERT_TRUE(v.has_value());
  ASSERT_EQ(v->Value.size(), 100);
  for (int s = 0; s < 100; ++s) EXPECT_TRUE(sameValue(v->Value[s], C("1.5")));
  EXPECT_EQ(text(v->Unit), "s^1");
  // For one sample the stored list itself is handed out.
  EXPECT_TRUE(raw("c", F)->Value.SameAs(ctx.defsN.at(Code("c")).Value));
  EXPECT_EQ(F, kNoFlags);
}

TEST_F(EvalNTest, SymbolsWithoutAUsableValue) {
  Numeric failed = Numeric::Scalar(ng::EmptyUnit(), listOf({C("1")}));
  failed.Exception.UnitInvalid = true;
  ctx.defsN[Code("f")] = failed;
  for (const char* e : {"f", "(Add 1 undefined)"}) {
    const Numeric v = N(e);
    EXPECT_TRUE(v.Exception.NotAvailable) << e;
  }
  EXPECT_FALSE(N("f").Value.Present());
  EXPECT_FALSE(N("f").Unit.has_value());
}

TEST_F(EvalNTest, KindsWithoutNumericEvaluationAreNotAvailable) {
  // Integrals only while the run enables numeric integration.
  const char* const kinds[] = {
      "(SymN f x)", "(Lim2r x (Div 1 x))",   "(Diff x 1 (Pow x 2))",
      "(Int2 x x)", "(Vxl x y z (Mul x y))", "(Int4 x 0 1 x)",
  };
  for (const char* e : kinds) {
    NumericException F;
    EXPECT_FALSE(raw(e, F).has_value()) << e;
    EXPECT_EQ(F, kFlag0) << e;
    EXPECT_EQ(N(e).Exception, kFlag0) << e;
  }
}

TEST_F(EvalNTest, GraphOverSamplesOfABoundVariable) {
  ng::ComplexListBuilder b(8);
  for (int k = 0; k < 8; ++k) b[k] = df::Div(df::Number(k), df::Number(4), nullptr).Complex();
  const ComplexList t = std::move(b).Done();
  const Numeric v = ng::EvalN2(ctx, X("(Mul (Sin t) (Pow e (Mul (Div -1 3) t)))"), bind("t", t), 8);
  EXPECT_EQ(v.Exception, kNoFlags);
  ASSERT_EQ(v.Value.size(), 8);
  for (int k = 0; k < 8; ++k) {
    EXPECT_LT(relativeError(v.Value[k], C(eval_numeric_table::kGraph[k])), 1e-32) << k;
  }
  // The bound list itself comes back when the result is the variable.
  EXPECT_TRUE(ng::EvalN2(ctx, X("t"), bind("t", t), 8).Value.SameAs(t));
}

TEST_F(EvalNTest, ContradictoryRangesFailTheEvaluation) {
  try {
    ng::EvalN(ctx, X("(Add (Mat [1 2]) 1)"));
    ADD_FAILURE() << "no failure";
  } catch (const ng::Error& e) {
    EXPECT_EQ(e.Type, ng::ErrorType::RangeInconsistent);
  }
  EXPECT_EQ(ng::EvalN(ctx, X("(Div 1 3)")).Value.size(), 1u);
}

// The domain errors that range inference finds fail with the codes the exact
// path gives them.
TEST_F(EvalNTest, DomainErrorsHaveTheExactPathsCodes) {
  const std::pair<const char*, ng::ErrorType> cases[] = {
      {"(Div 1 0)", ng::ErrorType::DivisionByZero},
      {"(Add 1 (Div x 0))", ng::ErrorType::DivisionByZero},
      {"(Pow -4 (Div 1 2))", ng::ErrorType::EvenRootOfNegative},
      {"(Log 0 2)", ng::ErrorType::LogBaseZero},
      {"(Log 10 0)", ng::ErrorType::LogOfZero},
      {"(Log 10 -3)", ng::ErrorType::LogOfNonPositive},
  };
  for (const auto& [in, code] : cases) {
    try {
      ng::EvalN(ctx, X(in));
      ADD_FAILURE() << in << ": no failure";
    } catch (const ng::Error& e) {
      EXPECT_EQ(e.Type, code) << in;
    }
  }
}

TEST_F(EvalNTest, ProgrammingErrors) {
  EXPECT_PANIC(ng::EvalN2(ctx, X("1"), NumericBindings(), 0), "invalid argument");
  EXPECT_PANIC(ng::EvalN(ctx, ng::Expr::Integer(std::numeric_limits<std::int32_t>::min())),
               "invalid argument");
  Numeric flagged = Numeric::Scalar(ng::EmptyUnit(), listOf({C("1")}));
  flagged.Exception.NotAvailable = true;
  EXPECT_PANIC(ng::EvalN2(ctx, X("x"), NumericBindings().Inserted(Code("x"), flagged), 1), "");
}

TEST_F(EvalNTest, ABindingWithoutValueGivesNoValue) {
  NumericException F;
  const NumericBindings B = NumericBindings().Inserted(Code("v"), OptNumeric());
  EXPECT_FALSE(raw("(Sin v)", F, 1, B).has_value());
  EXPECT_EQ(F, kNoFlags);  // the failure that made the binding empty set its own flag
}

TEST_F(EvalNTest, TheCacheKeepsAbsentResults) {
  ng::NumericCache cache;
  const ng::Expr x = X("(Sin (Log e -1))");
  EXPECT_EQ(cache.Read(x), nullptr);
  cache.Write(x, OptNumeric());
  ASSERT_NE(cache.Read(x), nullptr);
  EXPECT_FALSE(cache.Read(x)->has_value());
  // Flags of the handle are not part of the key.
  EXPECT_NE(cache.Read(x.WithFlags(ng::kFlagSimplified)), nullptr);

  // A shared subtree is evaluated once: its result is found in the cache.
  NumericException F;
  ng::NumericCache run;
  const ng::Expr s = X("(Sin 2)");
  const ng::Expr sum = ctx->Add({s, s});
  ASSERT_TRUE(ng::evalN(ctx, sum, NumericBindings(), &run, 1, F).has_value());
  ASSERT_NE(run.Read(s), nullptr);
  EXPECT_TRUE(run.Read(s)->has_value());
}

TEST_F(EvalNTest, QuantitiesAndTheResultUnit) {
  expectOne(N("(Mul 1.5 (Qty 4 s))"), "6", "s^1", "1.5 · 4 s");
  // Named units of one dimension merge; a known dimension's own shape stays.
  expectOne(N("(Mul (Qty 2 km) (Qty 3 m))"), "6000", "m^2", "2 km · 3 m");
  expectOne(N("(Qty 36 km h^-1)"), "36", "km^1 h^-1", "36 km/h");
  expectOne(N("(Div (Qty 36 km) (Qty 1 h))"), "36", "km^1 h^-1", "36 km / 1 h");
  expectOne(N("(Mul (Qty 3 m) (Pow (Qty 2 m) -1))"), "1.5", "(none)", "3 m / 2 m");
  // Exponents beyond the unit arithmetic's range: flag 2.
  EXPECT_TRUE(N("(Pow (Pow (Qty 2 m) 65536) 65536)").Exception.UnitInvalid);
}

}  // namespace
