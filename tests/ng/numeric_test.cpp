/*
 * Checks how numeric values are read by the evaluator: as scalar lists or matrix views, converted
 * to a wanted unit, and combined sample by sample. A value holds one flat list for all samples,
 * where the group size tells how many elements belong to a sample and the row size gives a matrix
 * its shape. Readers share that list where they can and build a new one only when a conversion
 * changes the numbers. Unit and availability failures give an absent result and set an exception
 * flag, while a list of the wrong length panics.
 */
#include "ng/values/numeric.h"

#include <gtest/gtest.h>

#include "df/elementary.h"
#include "ng/values/elementwise.h"
#include "numeric_testing.h"
#include "support/expect_panic.h"
#include "unit_testing.h"

namespace {

using numeric_testing::C;
using numeric_testing::listOf;
using numeric_testing::R;
using numeric_testing::sameValue;
using numeric_testing::scalar;
using numeric_testing::show;
using unit_testing::text;
using unit_testing::unitOf;

using ng::ComplexList;
using ng::Numeric;
using ng::NumericException;
using ng::OptNumeric;
using ng::Unit;

const Unit kMetre = unitOf({{"m", 1}});

// The expected texts are real, so every imaginary part must be exactly zero. A failed ASSERT
// leaves only this helper, and the calling test goes on.
void expectValues(const ComplexList& got, std::initializer_list<const char*> expected) {
  ASSERT_TRUE(got.Present());
  ASSERT_EQ(got.size(), static_cast<int>(expected.size()));
  int i = 0;
  for (const char* e : expected) {
    EXPECT_TRUE(sameValue(got[i], C(e))) << "sample " << i << ": " << show(got[i]) << " vs " << e;
    ++i;
  }
}

TEST(NumericValues, GroupSizeZeroReadsAsOne) {
  NumericException F;
  // Both group sizes mean one element per sample, so the two elements read as two scalars and the
  // original list is shared.
  for (const int g : {0, 1}) {
    Numeric v = scalar({"1", "2"}, kMetre);
    v.GroupSize = g;
    const ng::NumericValues r = ng::values(v, nullptr, F, 2);
    EXPECT_TRUE(r.scalars.SameAs(v.Value));
    EXPECT_FALSE(r.matrices.has_value());
  }
  EXPECT_FALSE(F.Any());
}

TEST(NumericValues, MatrixSamplesAreViewsIntoTheList) {
  ng::ComplexListBuilder b(24);
  for (int i = 0; i < 24; ++i) b[i] = df::Number(i).Complex();
  // A group size of 6 and a row size of 3 make 2 × 3 matrices; 24 elements then hold exactly the 4
  // samples asked for below.
  const Numeric v{6, 3, ng::EmptyUnit(), std::move(b).Done(), {}};
  NumericException F;
  const ng::NumericValues r = ng::values(v, nullptr, F, 4);
  EXPECT_FALSE(r.scalars.Present());
  ASSERT_TRUE(r.matrices.has_value());
  ASSERT_EQ(r.matrices->size(), 4u);
  for (int s = 0; s < 4; ++s) {
    const ng::matrix& m = (*r.matrices)[s];
    EXPECT_EQ(m.rowSize, 3);
    EXPECT_EQ(m.elements.size(), 6);
    EXPECT_EQ(m.size2(), (std::pair<int, int>{2, 3}));
    EXPECT_EQ(m.elements.data(), v.Value.data() + 6 * s);  // shared, not copied
    // Row 1, column 2 lies at 1·3 + 2 = 5 within a sample, and element values equal their index.
    // In sample 2 this is 6·2 + 5 = 17.
    EXPECT_TRUE(sameValue(m.get(1, 2), df::Number(6 * s + 5).Complex()));
  }
  EXPECT_FALSE(F.Any());
  // A scalar reader sees no list in a matrix value, which has no value where
  // a scalar is needed.
  EXPECT_FALSE(ng::scalarL(v, nullptr, F, 4).Present());
  EXPECT_TRUE(F.NotAvailable);
}

TEST(NumericValues, WrongSampleCountIsAProgrammingError) {
  NumericException F;
  const Numeric v = scalar({"1", "2", "3"}, kMetre);
  // Length must equal group size times sample count: three scalars cannot serve two samples, nor
  // can six elements serve one 2 × 2 matrix. The last case panics because a scalar is read as a
  // matrix.
  EXPECT_PANIC(ng::values(v, nullptr, F, 2), "");
  const Numeric m{4, 2, kMetre, listOf({C("1"), C("2"), C("3"), C("4"), C("5"), C("6")}), {}};
  EXPECT_PANIC(ng::values(m, nullptr, F, 1), "");
  EXPECT_PANIC(ng::matrixL(scalar({"1"}, kMetre), 1), "");
}

TEST(NumericConv, FactorOneSharesTheList) {
  NumericException F;
  const Numeric five = scalar({"5"}, kMetre);
  EXPECT_TRUE(ng::conv(five, kMetre, F).SameAs(five.Value));
  // An undetermined unit converts to anything by factor 1.
  const Numeric zero = scalar({"0"}, Unit());
  EXPECT_TRUE(ng::conv(zero, kMetre, F).SameAs(zero.Value));
  EXPECT_FALSE(F.Any());
}

TEST(NumericConv, OtherFactorsMakeANewList) {
  NumericException F;
  const Numeric v = scalar({"2", "-0.5"}, unitOf({{"km", 1}}));
  const ComplexList l = ng::conv(v, kMetre, F);
  EXPECT_FALSE(l.SameAs(v.Value));
  expectValues(l, {"2000", "-500"});
  // The factor is raised with the unit: 1 cm² is 0.01² m², so 3 becomes 0.0003.
  const Numeric area = scalar({"3"}, unitOf({{"cm", 2}}));
  const Unit m2 = unitOf({{"m", 2}});
  expectValues(ng::conv(area, m2, F), {"0.0003"});
  EXPECT_FALSE(F.Any());
}

TEST(NumericConv, DimensionMismatchAndAbsentTargetSetFlagOne) {
  struct Case {
    const char* name;
    Unit source, target;
  };
  // Being undetermined helps only the source: a metre value cannot go to an absent target. A
  // dimensionless value is determined, so it does not convert to metres either.
  const Case cases[] = {
      {"s to m", unitOf({{"s", 1}}), kMetre},
      {"m to absent", kMetre, Unit()},
      {"dimensionless to m", ng::EmptyUnit(), kMetre},
  };
  for (const Case& c : cases) {
    NumericException F;
    EXPECT_FALSE(ng::conv(scalar({"1"}, c.source), c.target, F).Present()) << c.name;
    EXPECT_EQ(F, (NumericException{false, true, false, false})) << c.name;
  }
  NumericException F;
  // A missing value gives a missing list without a flag, since no conversion was tried that could
  // fail.
  EXPECT_FALSE(ng::conv(OptNumeric(), kMetre, F).Present());
  EXPECT_FALSE(F.Any());
}

TEST(NumericToUnit, ConvertsSharesOrRefuses) {
  bool u = false;
  const Numeric km = scalar({"2"}, unitOf({{"km", 1}}));
  const OptNumeric m = km.ToUnit(kMetre, u);
  ASSERT_TRUE(m.has_value());
  EXPECT_EQ(text(m->Unit), "m^1");
  expectValues(m->Value, {"2000"});

  const Numeric five = scalar({"5"}, kMetre);
  const OptNumeric same = five.ToUnit(kMetre, u);
  ASSERT_TRUE(same.has_value());
  EXPECT_TRUE(same->Value.SameAs(five.Value));

  // Another dimension: none, and the caller's flag stays clear.
  EXPECT_FALSE(scalar({"1"}, unitOf({{"s", 1}})).ToUnit(kMetre, u).has_value());
  EXPECT_FALSE(u);
}

TEST(NumericScalarL2, LaterValuesTakeTheFirstUnit) {
  NumericException F;
  // The cell starts empty and is filled by the first call. It must be passed on unchanged to later
  // calls, which convert to the unit it holds, so 200 cm reads as 2.
  ng::UnitCell cell;
  expectValues(ng::scalarL2(scalar({"3"}, kMetre), cell, F, 1), {"3"});
  ASSERT_TRUE(cell.has_value());
  EXPECT_EQ(text(*cell), "m^1");
  expectValues(ng::scalarL2(scalar({"200"}, unitOf({{"cm", 1}})), cell, F, 1), {"2"});
  EXPECT_FALSE(F.Any());
  EXPECT_FALSE(ng::scalarL2(scalar({"1"}, unitOf({{"s", 1}})), cell, F, 1).Present());
  EXPECT_TRUE(F.UnitConversionFailed);
}

TEST(NumericScalarL2, AnAbsentFirstValueAcceptsOnlyAbsentUnits) {
  NumericException F;
  ng::UnitCell cell;
  EXPECT_FALSE(ng::scalarL2(OptNumeric(), cell, F, 1).Present());
  // The cell has two layers: the outer one says that a first value was seen, the inner one whether
  // it had a unit. Here the first is set and the second empty, so a later metre value has no
  // target to convert to.
  ASSERT_TRUE(cell.has_value());
  EXPECT_FALSE(cell->has_value());
  expectValues(ng::scalarL2(scalar({"0"}, Unit()), cell, F, 1), {"0"});
  EXPECT_FALSE(F.Any());
  EXPECT_FALSE(ng::scalarL2(scalar({"1"}, kMetre), cell, F, 1).Present());
  EXPECT_TRUE(F.UnitConversionFailed);
}

TEST(NumericMatrixL, ViewsUnitAndShape) {
  const Numeric v{4, 2, unitOf({{"km", 1}}), listOf({C("1"), C("2"), C("3"), C("4")}), {}};
  // matrixL hands out the value in its own unit, whereas matrixL1 below converts to the given one,
  // turning the last element from 4 km into 4000 m.
  const ng::MatrixRead r = ng::matrixL(v, 1);
  ASSERT_TRUE(r.views.has_value());
  EXPECT_EQ(text(r.unit), "km^1");
  EXPECT_EQ(r.rows, 2);
  EXPECT_EQ(r.cols, 2);

  NumericException F;
  const ng::MatrixRead c = ng::matrixL1(v, kMetre, F, 1);
  ASSERT_TRUE(c.views.has_value());
  EXPECT_TRUE(sameValue((*c.views)[0].get(1, 1), C("4000")));
  EXPECT_FALSE(ng::matrixL1(v, unitOf({{"s", 1}}), F, 1).views.has_value());
  EXPECT_TRUE(F.UnitConversionFailed);

  // A missing value still reports a shape of 1 × 1, whatever the sample count.
  const ng::MatrixRead none = ng::matrixL(OptNumeric(), 3);
  EXPECT_FALSE(none.views.has_value());
  EXPECT_FALSE(none.unit.has_value());
  EXPECT_EQ(none.rows, 1);
  EXPECT_EQ(none.cols, 1);
}

TEST(NumericSingleInt32, EverySampleTheSameExactInteger) {
  // Comparison is by value, so 2 and 2.000 agree although they are written with different digits.
  EXPECT_EQ(ng::getSingleInt32(listOf({C("2"), C("2.000")})),
            (std::pair<std::int32_t, bool>{2, true}));
  EXPECT_EQ(ng::getSingleInt32(listOf({C("-7")})), (std::pair<std::int32_t, bool>{-7, true}));
  // In order: differing samples, a fraction, an imaginary part, NaN, a number beyond 32 bits,
  // infinity and an absent list. Only the second half of the pair is checked on refusal.
  const ComplexList refused[] = {
      listOf({C("2"), C("3")}),
      listOf({C("2.5")}),
      listOf({C("2", "1")}),
      listOf({df::NaN_C}),
      listOf({C("3000000000")}),
      listOf({df::Complex{df::Inf(1), df::Zero}}),
      ComplexList(),
  };
  for (const ComplexList& l : refused) EXPECT_FALSE(ng::getSingleInt32(l).second);
}

TEST(NumericElementwise, WriteApply2ReadsAnAbsentListAsNaN) {
  ng::ComplexListBuilder d(3);
  const ComplexList a = listOf({C("1"), C("2"), C("3")});
  bool flag = false;
  // The absent operand makes every sample NaN but does not set the flag, which is still expected
  // clear at the end.
  ng::writeApply2(d.Span(), df::AddC, a, ComplexList(), &flag, 3);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(d[i].X.NaN() && d[i].Y.NaN());
  // The receiver may be one of the operands: an accumulator.
  ng::writeApply2(d.Span(), df::MulC, a, a, &flag, 3);
  // The squares 1, 4, 9 already stand in d, so adding a in place gives 9 + 3 = 12 for the last
  // sample.
  ng::writeApply2(d.Span(), df::AddC, d.data(), a.data(), &flag, 3);
  EXPECT_TRUE(sameValue(d[2], C("12")));
  EXPECT_FALSE(flag);
}

TEST(NumericElementwise, RealFormsUseOnlyTheRealPart) {
  bool flag = false;
  const ComplexList z = listOf({C("0", "5")});
  const ComplexList s = ng::applyR1(df::Sin, z, &flag, 1);
  EXPECT_TRUE(sameValue(s[0], C("0")));
  // The real power gives the real cube root of -8, that is -2, and ignores the imaginary 3. A
  // small relative error is allowed because the root may be rounded.
  const ComplexList p = ng::applyR1TT(df::PowF, listOf({C("-8", "3")}), 1, 3, &flag, 1);
  EXPECT_LT(numeric_testing::relativeError(p[0], C("-2")), 1e-32) << show(p[0]);
  EXPECT_TRUE(p[0].Y.ExactlyZero());
  const ComplexList q =
      ng::applyR2(df::Div, listOf({C("1", "9")}), listOf({C("4", "9")}), &flag, 1);
  EXPECT_TRUE(sameValue(q[0], C("0.25")));
  EXPECT_FALSE(flag);
}

TEST(NumericElementwise, EachFormPerSample) {
  bool flag = false;
  // For 3 + 4i the magnitude is 5 and the square is 9 - 16 + 24i = -7 + 24i.
  const ComplexList x = listOf({C("3", "4"), C("-1")});
  expectValues(ng::applyRr1(df::AbsC, x, &flag, 2), {"5", "1"});
  expectValues(ng::applyRr1F(df::Im, x, 2), {"4", "0"});
  const ComplexList conj = ng::apply1F(df::Conj, x, 2);
  EXPECT_TRUE(sameValue(conj[0], C("3", "-4")));
  const ComplexList sq = ng::apply1T(df::PowNC, x, 2, &flag, 2);
  EXPECT_TRUE(sameValue(sq[0], C("-7", "24")));
  EXPECT_TRUE(sameValue(sq[1], C("1")));
  const ComplexList q = ng::apply2(df::DivC, x, x, &flag, 2);
  EXPECT_TRUE(sameValue(q[0], C("1")));
  EXPECT_FALSE(flag);
  // An invalid operation gives NaN in that sample only and sets the flag.
  const ComplexList l = ng::apply1(df::LogC, listOf({C("1"), C("0")}), &flag, 2);
  EXPECT_TRUE(sameValue(l[0], C("0")));
  EXPECT_TRUE(l[1].NaN());
  EXPECT_TRUE(flag);
  // Absent inputs give absent lists.
  EXPECT_FALSE(ng::apply1(df::ExpC, ComplexList(), &flag, 2).Present());
  // One absent operand is enough to make the result absent, unlike writeApply2, which writes NaN
  // into a receiver that already exists.
  EXPECT_FALSE(ng::apply2(df::DivC, x, ComplexList(), &flag, 2).Present());
  EXPECT_FALSE(ng::applyR2(df::Div, ComplexList(), x, &flag, 2).Present());
}

TEST(NumericElementwise, ApplyM2PairsSampleViews) {
  const ComplexList l = listOf({C("1"), C("2"), C("3"), C("4")});
  // Both samples are 1 × 2 matrices that view neighbouring halves of one list.
  const ng::MatrixViews a = std::vector<ng::matrix>{{2, l.Slice(0, 2)}, {2, l.Slice(2, 2)}};
  const auto add = [](const ng::matrix& p, const ng::matrix& q,
                      bool* flag) -> std::optional<ng::matrix> {
    // The count 2 is the number of elements in one matrix here, not the number of samples: the
    // per-sample function is reused to add element by element.
    return ng::matrix{p.rowSize, ng::apply2(df::AddC, p.elements, q.elements, flag, 2)};
  };
  bool flag = false;
  const ng::MatrixViews s = ng::applyM2(add, a, a, &flag, 2);
  ASSERT_TRUE(s.has_value());
  // The second sample is (3, 4), so doubling it puts 8 in column 1.
  EXPECT_TRUE(sameValue((*s)[1].get(0, 1), C("8")));
  EXPECT_FALSE(ng::applyM2(add, a, std::nullopt, &flag, 2).has_value());
}

}  // namespace
