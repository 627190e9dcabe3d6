/*
 * Builds the fixed points and weights for numeric integration over the unit interval, once, on
 * first use. The ten-point rule is loaded from text and laid out panel by panel from the middle
 * outwards, first with wide panels and then with narrow ones near 0 and 1. Both passes share the
 * running borders and the point list, so the narrow panels must come second. The finished scheme
 * refers to the points by index ranges, and callers get a reference to it that stays valid.
 */
#include "ng/numeric/integration_grid.h"

#include <string_view>
#include <tuple>

#include "df/text.h"
#include "util/panic.h"
#include "util/sort.h"

namespace ng {

namespace {

// The nodes, ascending, with their weights; a negative node is read from a
// text of its own.
constexpr std::string_view kRule[10][2] = {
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

}  // namespace

GaussLegendreTable gaussLegendre10() {
  std::vector<std::pair<df::Real, df::Real>> pairs;
  for (const auto& row : kRule) pairs.emplace_back(df::MustLoad(row[0]), df::MustLoad(row[1]));
  // The pairs are sorted by node, so each weight stays with its node. appendSegments relies on the
  // ascending order: it takes Nodes[9] as the outermost node.
  util::SortStable(pairs, [](const auto& a, const auto& b) { return df::Less(a.first, b.first); });
  GaussLegendreTable t;
  for (int k = 0; k < 10; ++k) {
    t.Nodes[k] = pairs[k].first;
    t.Weights[k] = pairs[k].second;
  }
  return t;
}

// Adds the given number of panels of width h on each side and returns the index ranges of the
// lower and the upper side. left and right are moved outwards by panels · h, so the next call
// continues where this one stopped.
std::pair<integralSegment, integralSegment> appendSegments(const GaussLegendreTable& rule,
                                                           df::Real h, int panels, df::Real& left,
                                                           df::Real& right,
                                                           std::vector<df::Complex>& grid) {
  bool undefined = false;
  const df::Real half = df::Div(h, df::Two(), &undefined);
  std::array<df::Real, 10> s;
  for (int k = 0; k < 10; ++k) s[k] = df::Mul(rule.Nodes[k], half, &undefined);
  // The distance from the outermost node to the end of [−1, 1], about 0.0261; checkBound1 uses it
  // for its growth limit.
  const df::Real lastDist = df::Sub(df::One(), rule.Nodes[9], &undefined);

  // The two sides grow in the same loop but are collected apart, so that each becomes one unbroken
  // range of the grid.
  std::vector<df::Complex> lower, upper;
  lower.reserve(10 * panels);
  upper.reserve(10 * panels);
  for (int p = 0; p < panels; ++p) {
    const df::Real cL = df::Sub(left, half, &undefined);
    const df::Real cR = df::Add(right, half, &undefined);
    // The nodes are taken backwards, so the lower points descend from the middle towards 0. Both
    // sides thus end with the point nearest to the interval's end, as the end tests expect.
    for (int k = 9; k >= 0; --k) lower.push_back(df::Add(cL, s[k], &undefined).Complex());
    for (int k = 0; k < 10; ++k) upper.push_back(df::Add(cR, s[k], &undefined).Complex());
    left = df::Sub(left, h, &undefined);
    right = df::Add(right, h, &undefined);
  }
  util::Assert(!undefined, "");

  integralSegment lo, up;
  lo.start = static_cast<int>(grid.size());
  grid.insert(grid.end(), lower.begin(), lower.end());
  lo.end = up.start = static_cast<int>(grid.size());
  grid.insert(grid.end(), upper.begin(), upper.end());
  up.end = static_cast<int>(grid.size());
  for (int k = 0; k < 10; ++k) {
    // The lower points were stored with the nodes reversed, so their weights are reversed to
    // match.
    lo.weight[k] = rule.Weights[9 - k];
    up.weight[k] = rule.Weights[k];
  }
  lo.factor = up.factor = half;
  lo.lastDist = up.lastDist = lastDist;
  return {lo, up};
}

const GaussLegendreTable& GaussLegendre() {
  static const GaussLegendreTable table = gaussLegendre10();
  return table;
}

namespace {

// The grid's points and the scheme that refers to them, built in place.
struct builtScheme {
  Numeric input;
  integralScheme scheme;

  builtScheme() {
    const GaussLegendreTable& rule = GaussLegendre();
    bool undefined = false;
    const df::Real middle = df::MustLoad("0.5");
    // Both borders start at 0.5 and are advanced by the two calls below.
    df::Real left = middle, right = middle;
    std::vector<df::Complex> points;
    points.reserve(780);
    const df::Real w1 = df::Div(middle, df::Number(32), &undefined);
    // 31 panels of 1/64 on each side leave 1/64 at each end.
    std::tie(scheme.innerL, scheme.innerR) = appendSegments(rule, w1, 31, left, right, points);
    const df::Real w2 = df::Div(middle, df::Number(256), &undefined);
    // Eight panels of 1/512 fill the remaining 1/64 exactly. Together that makes 2 · (31 + 8) · 10
    // = 780 points, the count the integration code relies on.
    std::tie(scheme.boundL, scheme.boundR) = appendSegments(rule, w2, 8, left, right, points);
    util::Assert(!undefined, "");
    input.Value = ComplexList::Copy(points);
    input.GroupSize = 1;
    input.Unit = EmptyUnit();
    scheme.input = &input;
  }
  // scheme.input holds the address of this object's own input, so a copy would still point into
  // the object it was copied from.
  builtScheme(const builtScheme&) = delete;
  builtScheme& operator=(const builtScheme&) = delete;
};

}  // namespace

const integralScheme& IntegrationScheme() {
  static const builtScheme built;
  return built.scheme;
}

df::Real IntegrationBoundFactorOneSign() {
  static const df::Real factor = df::MustLoad("1.01");
  return factor;
}

// Lower than the factor for one sign, so end values that change sign are tested further from half
// the inner maximum on.
df::Real IntegrationBoundFactorSignChange() {
  static const df::Real factor = df::MustLoad("0.5");
  return factor;
}

}  // namespace ng
