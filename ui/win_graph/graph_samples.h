#pragma once
// What a graph window computes from its axes before asking for values: one
// sample of the variable per pixel column, the parameters of the graph
// Elements, the grid step and pitch of each axis, and the geometry that the
// drawing and the inspection read.

#include <array>
#include <cstdint>
#include <memory>

#include "df/real.h"
#include "ng/units/dimension.h"
#include "ng/units/unit.h"
#include "ng/values/complex_list.h"
#include "ui/document/data_graph.h"
#include "ui/eval/response.h"
#include "ui/expr/expr.h"

namespace ui {

using GraphPP = std::shared_ptr<const GraphP>;

// The variable's values at the pixel columns 0 … ⌊width⌋ of a view: column
// round(width / 2) holds minus the offset snapped to whole pixels, and each
// next sample is the previous one plus the units per pixel (accumulated,
// so that every sample is exactly what the sum of steps gives).
ng::ComplexList graphSamples(GraphOffset offset, GraphScale scale, double width);

// A new parameter record every time: a new record means new Elements.
GraphPP makeGraphP(ng::ComplexList samples, ng::Unit variableUnit, ng::Dimension variableDim,
                   ng::Dimension functionDim);

// The grid step in axis units: a power of ten near the span of 100 pixels,
// 10^e below a leading digit 5 of that span, 10^(e+1) from 5 on.
df::Real getGridSize(GraphScale s);
// The step in whole pixels; 100 when that is not an int32.
std::int32_t getGridPixelSize(GraphScale s);

// The geometry of one drawn state of the view.
struct auxInfoT {
  // The origin's displacement from the view's centre in pixels (x, y).
  std::array<double, 2> originDelta{};
  std::array<double, 2> gridSize{};  // grid pitch in pixels (x, y)
  ExprP variable;
  ng::ComplexList samples;
  ng::Unit samplesUnit;
  std::array<double, 2> viewSize{};  // width, height
};
using auxInfoP = std::shared_ptr<const auxInfoT>;

auxInfoP getAuxInfo(GraphOffset variableOffset, GraphOffset functionOffset,
                    GraphScale variableScale, GraphScale functionScale, ExprP variable,
                    ng::ComplexList samples, ng::Unit samplesUnit, std::array<double, 2> viewSize);

}  // namespace ui
