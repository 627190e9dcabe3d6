/*
 * Reads the stored line style, offsets and scale of a graph and derives from them the units per
 * pixel and offsets aligned to pixels. Offsets are clamped on loading and scales on use, so
 * extreme stored numbers stay within range.
 */
#include "ui/document/data_graph.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>

#include "df/elementary.h"
#include "df/text.h"
#include "ui/document/unitfield.h"
#include "ui/document/var_dim.h"
#include "util/panic.h"

namespace ui {

StrokeKind StrokeStyle(const LineStyle& style) {
  if (style.V == "solid_line") return StrokeKind::Solid;
  if (style.V == "dashed_list") return StrokeKind::Dash;
  if (style.V == "dotted_line") return StrokeKind::Dot;
  return missingValue(style, StrokeKind::Solid);
}

namespace {

util::Err jsonError(df::JsonError e) {
  return e ? util::MakeError(std::string(*e)) : nullptr;
}

}  // namespace

util::Err GraphOffset::MarshalJSONTo(nlohmann::json& out) const {
  return jsonError(V.MarshalJSONTo(out));
}

util::Err GraphOffset::UnmarshalJSONFrom(const nlohmann::json& in) {
  df::Real x;
  // A failed read returns before the assignment, so the old offset is kept. A stored 60000 is not
  // an error but becomes 50000.
  if (util::Err e = jsonError(x.UnmarshalJSONFrom(in))) return e;
  *this = IntoGraphOffset(x);
  return nullptr;
}

GraphOffset IntoGraphOffset(df::Real x) {
  static const df::Real kLimit = df::MustLoad("50000");
  return GraphOffset{df::Clamp(x, df::Negate(kLimit), kLimit)};
}

df::Real Effective(GraphOffset offset, df::Real unitsPerPixel) {
  // Snaps the offset to whole pixels: 0.033 at 0.02 units per pixel is 1.65 pixels, rounded to 2,
  // which gives 0.04.
  const df::Real pixels = df::Round(df::Div(offset.V, unitsPerPixel, nullptr));
  return df::Mul(unitsPerPixel, pixels, nullptr);
}

df::Real Value(GraphScale s) {
  static const df::Real kBase = df::MustLoad("1.05");
  const std::int32_t step = std::clamp(s.V, -150, 150);
  // The step is negated, so a larger scale means fewer units per pixel: 0 gives 1, 1 gives about
  // 0.952, and 200 counts as 150.
  const df::Real power = df::Pow(kBase, df::Number(-step), nullptr);
  // 1.05^±150 is far inside the 7-digit range, so the rounding always fits.
  const std::optional<df::Real> rounded = power.Round32();
  util::Assert(rounded.has_value());
  return *rounded;
}

df::Real GraphUnitPerPixel(GraphScale s) {
  static const df::Real kBase = df::MustLoad("0.02");
  // Scale 0 therefore shows 0.02 units per pixel.
  return df::Mul(kBase, Value(s), nullptr);
}

Graph BlankGraph() {
  Graph g;
  g.Variable = ExprBlank();
  g.VariableOffset = IntoGraphOffset(df::Zero);
  g.FunctionOffset = IntoGraphOffset(df::Zero);
  g.VariableDimension = StoreDimension(ng::Dimension());
  g.FunctionDimension = StoreDimension(ng::Dimension());
  g.VariableUnit = StoreUnit(ng::EmptyUnit());
  g.FunctionUnit = StoreUnit(ng::EmptyUnit());
  g.Config = GraphConfig{2, util::Color{0, 0, 1000, 0}, true, true};
  return g;
}

}  // namespace ui
