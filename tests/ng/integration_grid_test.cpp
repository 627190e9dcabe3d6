/*
 * Checks the fixed grid behind numeric integration against reference digits computed elsewhere,
 * mostly by exact equality. A 10-point Gauss-Legendre rule is repeated over panels of [0, 1],
 * giving 780 points in four segments: two inner ones that start at 1/2 and two narrow ones next to
 * 0 and 1. The tests go from the rule to the segments' ranges, scales and order, then to the
 * end-test factors and the constants e, i and pi.
 */
#include "ng/numeric/integration_grid.h"

#include <gtest/gtest.h>

#include <string_view>

#include "df/complex.h"
#include "df/elementary.h"
#include "df/text.h"
#include "ng/store/builtin_symbols.h"
#include "ng/symbols/constant_symbols.h"
#include "ng/units/unit.h"

namespace ng {
namespace {

// From tests/ng/gen/integration_grid.py: the roots of P10 and their weights
// by mpmath, rounded to 34 digits after the point.
constexpr std::string_view kMpmathRule[10][2] = {
    {"-0.9739065285171717200779640120844521", "0.0666713443086881375935688098933318"},
    {"-0.8650633666889845107320966884234930", "0.1494513491505805931457763396576973"},
    {"-0.6794095682990244062343273651148736", "0.2190863625159820439955349342281632"},
    {"-0.4333953941292471907992659431657842", "0.2692667193099963550912269215694694"},
    {"-0.1488743389816312108848260011297200", "0.2955242247147528701738929946513383"},
    {"0.1488743389816312108848260011297200", "0.2955242247147528701738929946513383"},
    {"0.4333953941292471907992659431657842", "0.2692667193099963550912269215694694"},
    {"0.6794095682990244062343273651148736", "0.2190863625159820439955349342281632"},
    {"0.8650633666889845107320966884234930", "0.1494513491505805931457763396576973"},
    {"0.9739065285171717200779640120844521", "0.0666713443086881375935688098933318"},
};

// Grid points replayed with Python's decimal at 34 digits (ties away from
// zero); each lies within 1E-34 of the exact point.
struct GridPoint {
  int index;
  std::string_view value;
};
// The indices sit mostly at panel and segment edges, where a wrong offset would show. Point 0 is
// 1/2 - (1 - 0.97390...)/128 = 0.49979..., and point 10 opens the next panel, 1/64 lower.
constexpr GridPoint kGrid[] = {
    {0, "0.4997961447540404040631090938444098"},
    {1, "0.4989458075522576914900945053783085"},
    {9, "0.4845788552459595959368909061555902"},
    {10, "0.4841711447540404040631090938444098"},
    {155, "0.2566494192267060061649622968661741"},
    {309, "0.01582885524595959593689090615559022"},
    {310, "0.5002038552459595959368909061555902"},
    {311, "0.5010541924477423085099054946216915"},
    {619, "0.9841711447540404040631090938444098"},
    {620, "0.01559951809425505050788863673055122"},
    {621, "0.01549322594403221143626181317228857"},
    {699, "0.0000254819057449494921113632694487772"},
    {700, "0.9844004819057449494921113632694488"},
    {701, "0.9845067740559677885637381868277114"},
    {779, "0.9999745180942550505078886367305512"},
};

// Compares without a tolerance, so a difference in the last digit fails.
bool same(df::Real a, df::Real b) {
  return df::ExactlyEqual(a, b);
}

TEST(IntegrationGrid, GaussLegendreRuleMatchesMpmath) {
  const GaussLegendreTable& rule = GaussLegendre();
  for (int k = 0; k < 10; ++k) {
    EXPECT_TRUE(same(rule.Nodes[k], df::MustLoad(kMpmathRule[k][0]))) << k;
    EXPECT_TRUE(same(rule.Weights[k], df::MustLoad(kMpmathRule[k][1]))) << k;
    // Nodes must rise strictly; the segments rely on this order when they pair points with
    // weights.
    if (k > 0) {
      EXPECT_TRUE(df::Less(rule.Nodes[k - 1], rule.Nodes[k]));
    }
  }
}

TEST(IntegrationGrid, FourSegmentsOf780Points) {
  const integralScheme& s = IntegrationScheme();
  ASSERT_NE(s.input, nullptr);
  const ComplexList& points = s.input->Value;
  // Stops the test on a wrong size, since the checks below index up to 779.
  ASSERT_EQ(points.size(), 780);
  EXPECT_EQ(s.input->GroupSize, 1);
  EXPECT_EQ(s.input->RowSize, 0);
  EXPECT_TRUE(UnitIdentical(s.input->Unit, EmptyUnit()));
  const struct {
    // Has to be a reference: the order check below recognises the lower segments by address, which
    // a copy would not share.
    const integralSegment& seg;
    int start, end;
    const char* factor;
  } segments[] = {
      {s.innerL, 0, 310, "0.0078125"},
      {s.innerR, 310, 620, "0.0078125"},
      {s.boundL, 620, 700, "0.0009765625"},
      {s.boundR, 700, 780, "0.0009765625"},
  };
  const GaussLegendreTable& rule = GaussLegendre();
  for (const auto& c : segments) {
    EXPECT_EQ(c.seg.start, c.start);
    EXPECT_EQ(c.seg.end, c.end);
    // The factor is half a panel's width. An inner segment has 31 panels of width 1/64 and an end
    // segment 8 panels of width 1/512, so together they cover 31/64 + 1/64 = 1/2.
    EXPECT_TRUE(same(c.seg.factor, df::MustLoad(c.factor)));
    // Equals 1 minus the largest node, the gap between the last point and its panel's edge before
    // scaling, hence the same for all four segments.
    EXPECT_TRUE(same(c.seg.lastDist, df::MustLoad("0.0260934714828282799220359879155479")));
  }
  // Lower segments list their points downwards, so their weights reversed.
  for (int k = 0; k < 10; ++k) {
    EXPECT_TRUE(same(s.innerL.weight[k], rule.Weights[9 - k]));
    EXPECT_TRUE(same(s.boundR.weight[k], rule.Weights[k]));
  }
  for (const GridPoint& p : kGrid) {
    const df::Complex z = points[p.index];
    EXPECT_TRUE(same(z.X, df::MustLoad(p.value))) << p.index;
    EXPECT_TRUE(z.Y.ExactlyZero());
  }
  // Every segment runs from the middle outwards; no point lies on 0, 1/2, 1.
  const df::Real zero = df::Zero, half = df::MustLoad("0.5"), one = df::One();
  for (const auto& c : segments) {
    const bool lower = &c.seg == &s.innerL || &c.seg == &s.boundL;
    for (int i = c.start; i < c.end; ++i) {
      const df::Real x = points[i].X;
      EXPECT_TRUE(df::Less(zero, x) && df::Less(x, one)) << i;
      EXPECT_FALSE(df::ExactlyEqual(x, half)) << i;
      // The first point of a segment has no predecessor to compare with, as the grid jumps between
      // segments, for example from 0.984... at 619 to 0.0155... at 620.
      if (i > c.start) {
        EXPECT_TRUE(lower ? df::Less(x, points[i - 1].X) : df::Less(points[i - 1].X, x)) << i;
      }
    }
  }
  // The upper segments meet at 63/64 = 0.984375, between 0.98417... and 0.98440...; the lower ones
  // meet at 1/64 in the same way.
  EXPECT_TRUE(df::Less(points[619].X, points[700].X));  // innerR ends below boundR
  EXPECT_TRUE(df::Less(points[620].X, points[309].X));  // boundL starts below innerL's end
}

TEST(IntegrationGrid, EndTestFactors) {
  // The text form is an integer with a power of ten, so these are 1.01 and 0.5.
  EXPECT_EQ(IntegrationBoundFactorOneSign().String(), "+101E-2");
  EXPECT_EQ(IntegrationBoundFactorSignChange().String(), "+5E-1");
}

TEST(ConstantSymbols, EIAndPi) {
  const auto& values = ConstantSymbolValues();
  ASSERT_EQ(values.size(), 3u);
  const df::Complex pi = values.at(kSymPi);
  EXPECT_TRUE(same(pi.X, df::MustLoad("3.141592653589793238462643383279503")));
  // The exact text also fixes the stored precision: 34 digits scaled by 10^-33.
  EXPECT_EQ(pi.X.String(), "+3141592653589793238462643383279503E-33");
  EXPECT_TRUE(pi.Y.ExactlyZero());
  bool undefined = false;
  const df::Complex e = values.at(kSymE);
  // The stored constant must equal the exponential function at 1 to the last digit, so that both
  // ways of reaching e agree.
  EXPECT_TRUE(same(e.X, df::Exp(df::One(), &undefined)));
  // e to 34 digits (mpmath).
  EXPECT_TRUE(same(e.X, df::MustLoad("2.718281828459045235360287471352662")));
  EXPECT_TRUE(e.Y.ExactlyZero());
  const df::Complex i = values.at(kSymI);
  EXPECT_TRUE(i.X.ExactlyZero());
  EXPECT_TRUE(same(i.Y, df::One()));
}

}  // namespace
}  // namespace ng
