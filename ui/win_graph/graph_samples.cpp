/*
 * Turns the offset and scale of a graph axis into the numbers that the request and the drawing
 * share: sample positions, grid step and pitch, and the origin's displacement. Axis values stay in
 * df decimals throughout; only finished pixel counts become double or int32. The functions keep no
 * changing state, so equal inputs give equal results.
 */
#include "ui/win_graph/graph_samples.h"

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "df/complex.h"
#include "df/text.h"
#include "util/panic.h"

namespace ui {

namespace {

// x rounded to an integer, halves away from zero, as a decimal.
df::Real roundedDecimal(double x) {
  return df::Round(df::Decimal(x));
}

double roundedPixels(df::Real value, df::Real unitsPerPixel) {
  const df::Real pixels = df::Round(df::Div(value, unitsPerPixel, nullptr));
  // A quotient with no float64 value counts as 0 pixels.
  return df::intoFloat64(pixels).value_or(0.0);
}

}  // namespace

ng::ComplexList graphSamples(GraphOffset offset, GraphScale scale, double width) {
  // The negated test also catches NaN, which width < 0 would let through; width 0 still gives one
  // sample.
  if (!(width >= 0)) width = 0;
  const df::Real u = GraphUnitPerPixel(scale);
  const df::Real half = roundedDecimal(width / 2);
  // Starts half columns left of the centre, so that column half lands on minus the offset. Width 5
  // gives half 3 and columns 0 to 5.
  df::Real x = df::Negate(df::Add(Effective(offset, u), df::Mul(half, u, nullptr), nullptr));
  const int n = static_cast<int>(std::floor(width)) + 1;
  std::vector<df::Complex> samples;
  samples.reserve(n);
  for (int i = 0; i < n; ++i) {
    if (i > 0) x = df::Add(x, u, nullptr);
    samples.push_back(df::Complex{x, df::Zero});
  }
  return ng::ComplexList::Copy(samples);
}

GraphPP makeGraphP(ng::ComplexList samples, ng::Unit variableUnit, ng::Dimension variableDim,
                   ng::Dimension functionDim) {
  return std::make_shared<const GraphP>(
      GraphP{std::move(samples), std::move(variableUnit), variableDim, functionDim});
}

df::Real getGridSize(GraphScale s) {
  static const df::Real kHundred = df::Number(100);
  const df::Real span = df::Mul(kHundred, GraphUnitPerPixel(s), nullptr);
  const df::Unpacked u = span.Unpack();
  // At 0.02 units per pixel the span is 2, the step 1 and the pitch 50 pixels; at 0.05 the span is
  // 5, the step 10 and the pitch 200.
  const int e = u.Digits[0] < '5' ? u.Exponent : u.Exponent + 1;
  return df::MustLoad("1e" + std::to_string(e));
}

std::int32_t getGridPixelSize(GraphScale s) {
  const df::Real pixels = df::Round(df::Div(getGridSize(s), GraphUnitPerPixel(s), nullptr));
  if (pixels.Bad()) return 100;
  return df::intoInt32Exact(pixels).value_or(100);
}

auxInfoP getAuxInfo(GraphOffset variableOffset, GraphOffset functionOffset,
                    GraphScale variableScale, GraphScale functionScale, ExprP variable,
                    ng::ComplexList samples, ng::Unit samplesUnit, std::array<double, 2> viewSize) {
  auto a = std::make_shared<auxInfoT>();
  // The sign agrees with graphSamples: the centre column holds minus the offset, so a positive
  // offset puts the origin right of the centre.
  a->originDelta = {roundedPixels(variableOffset.V, GraphUnitPerPixel(variableScale)),
                    roundedPixels(functionOffset.V, GraphUnitPerPixel(functionScale))};
  a->gridSize = {static_cast<double>(getGridPixelSize(variableScale)),
                 static_cast<double>(getGridPixelSize(functionScale))};
  a->variable = std::move(variable);
  a->samples = std::move(samples);
  a->samplesUnit = std::move(samplesUnit);
  a->viewSize = viewSize;
  return a;
}

}  // namespace ui
