#pragma once
// The stored records of a graph window: its functions, axes and drawing
// options, and the value helpers of its axes.

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "df/real.h"
#include "ui/document/stored_enum.h"
#include "ui/expr/expr.h"
#include "util/color.h"
#include "util/error.h"

namespace ui {

// "solid_line", "dashed_list" (so spelled in stored files) or "dotted_line".
using LineStyle = StoredEnum<"ui.LineStyle">;

// How a curve is stroked; the painter maps it to the toolkit's pen styles.
enum class StrokeKind { Solid, Dash, Dot };

// An unknown text is reported and strokes solid.
StrokeKind StrokeStyle(const LineStyle& style);

// The offset of an axis in that axis's units, always within ±50000.
struct GraphOffset {
  df::Real V;

  // The decimal text; a NaN offset cannot be written and fails.
  util::Err MarshalJSONTo(nlohmann::json& out) const;
  // Reads the decimal text and limits it to ±50000.
  util::Err UnmarshalJSONFrom(const nlohmann::json& in);
};

// x limited to [-50000, 50000]; -∞ and +∞ become the limits, NaN stays.
GraphOffset IntoGraphOffset(df::Real x);
// The offset snapped to whole pixels of u units each: u × round(offset / u),
// halves away from zero.
df::Real Effective(GraphOffset offset, df::Real unitsPerPixel);

// A zoom step; each step scales the axis by 1.05.
struct GraphScale {
  std::int32_t V = 0;
};

// 1.05^(-s) for s limited to ±150, rounded to 7 significant digits: step 0
// is 1, positive steps zoom in.
df::Real Value(GraphScale s);
// 0.02 × Value(s): axis units per pixel.
df::Real GraphUnitPerPixel(GraphScale s);

struct GraphItem {
  ExprP Function;  // of the graph's variable
  ui::LineStyle LineStyle;
  util::Color Color;
  bool Hidden = false;
  std::string Description;
};

struct GraphConfig {
  std::int32_t LineWidth = 0;
  util::Color BackgroundColor;
  bool ShowAxis = false;
  bool ShowGrid = false;
};

struct Graph {
  std::vector<GraphItem> Items;
  ExprP Variable;
  GraphOffset VariableOffset;
  GraphOffset FunctionOffset;
  GraphScale VariableScale;
  GraphScale FunctionScale;
  // Stored dimensions and units (unit-only quantity expressions).
  ExprP VariableDimension;
  ExprP FunctionDimension;
  ExprP VariableUnit;
  ExprP FunctionUnit;
  GraphConfig Config;
};

// A new graph window: no functions, a blank variable, offsets and steps 0,
// dimensionless axes in the empty unit, line width 2 on white with axis and
// grid shown.
Graph BlankGraph();

}  // namespace ui
