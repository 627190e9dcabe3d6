#pragma once
// The fixed grid of numeric integration on [0, 1]: 78 panels of the 10-point
// Gauss-Legendre rule, finer near both ends, built once at start-up and read
// by every evaluation without locks. From the middle outwards:
//
//   segment  indices   panels  width   covers
//   innerL   0-309     31      1/64    [1/64, 1/2]   from 1/2 downwards
//   innerR   310-619   31      1/64    [1/2, 63/64]  from 1/2 upwards
//   boundL   620-699   8       1/512   [0, 1/64]     from 1/64 down to 0
//   boundR   700-779   8       1/512   [63/64, 1]    from 63/64 up to 1

#include <array>
#include <utility>
#include <vector>

#include "df/complex.h"
#include "df/real.h"
#include "ng/values/numeric.h"

namespace ng {

// The 10-point Gauss-Legendre rule on [-1, 1]: nodes ascending, each weight
// at its node's index.
struct GaussLegendreTable {
  std::array<df::Real, 10> Nodes;
  std::array<df::Real, 10> Weights;
};

// One run of grid points of one panel width.
struct integralSegment {
  // The index range [start, end) of its points in the grid.
  int start = 0;
  int end = 0;
  // The weight of the point at index i is weight[(i - start) mod 10].
  std::array<df::Real, 10> weight{};
  // Half the panel width.
  df::Real factor;
  // 1 minus the largest node: the gap between a panel's outermost point and
  // its edge, in half-widths.
  df::Real lastDist;

  int length() const { return end - start; }
};

struct integralScheme {
  // The 780 grid points as complex values with imaginary part 0, group size
  // 1 and the empty unit.
  const Numeric* input = nullptr;
  integralSegment boundL, innerL, innerR, boundR;
};

// Reads the rule from its 34-digit texts and sorts it by node.
GaussLegendreTable gaussLegendre10();

// Appends the points of `panels` panels of width h below `left` (walking
// down), then of as many above `right` (walking up), moves both positions
// by panels * h, and returns the lower and the upper segment.
std::pair<integralSegment, integralSegment> appendSegments(const GaussLegendreTable& rule,
                                                           df::Real h, int panels, df::Real& left,
                                                           df::Real& right,
                                                           std::vector<df::Complex>& grid);

// The package-wide tables, made on first use.
const GaussLegendreTable& GaussLegendre();
const integralScheme& IntegrationScheme();
// The factors of the end-segment test: 1.01 while the sampled values keep
// one sign, 0.5 when they change sign.
df::Real IntegrationBoundFactorOneSign();
df::Real IntegrationBoundFactorSignChange();

}  // namespace ng
