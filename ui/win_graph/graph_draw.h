#pragma once
// Painting a graph view: the background, grid and axes, the curves of the
// visible items and the inspection line with its label. Everything comes
// from values computed elsewhere; the painter ends as it began.

#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "qt/painter.h"
#include "ui/compile/compiler_config.h"
#include "ui/document/data_graph.h"
#include "ui/typeset/style.h"
#include "ui/typeset/typesetting1.h"
#include "ui/win_graph/graph_response.h"
#include "ui/win_graph/graph_samples.h"
#include "util/color.h"

namespace ui {

// The colour drawn over a background: the opposite hue and mirrored
// lightness, at an opacity.
util::ColorRGB inverseColor(util::Color background, double opacity);

// The stored line width limited to what the configuration dialog offers
// (1 to 5): a wider pen only slows painting down.
double graphPenWidth(std::int32_t stored);

// The painter's stroke for a stored line style (unknown styles are solid).
qt::StrokeStyle graphStroke(const LineStyle& style);

// The points to hand to the painter for one polyline on a view h high: a
// point beyond the view keeps the direction of its segments but is moved to
// one pixel outside the view (the painter cannot be trusted with points far
// outside), so the visible part is unchanged. A point between two visible
// neighbours becomes two, one for each segment.
std::vector<qt::Point> clippedPolyline(std::span<const qt::Point> points, double h);

// Grid and axes; nothing without aux.
void drawAux1(const qt::Painter& painter, const auxInfoP& aux, util::Color background,
              bool showAxis, bool showGrid);
// The inspection line and, for a column with a sample and a variable, the
// label in the top-right corner; nothing without aux or column.
void drawAux2(const qt::Painter& painter, const auxInfoP& aux, std::optional<int> column,
              util::Color background, const CompilerConfig& config, const Style& style);

// The "Loading..." text, laid out with the style's palette.
NodeP graphLoadingNode(const Style& style);

struct graphPaintInputs {
  respContentP content;
  GraphConfig config;
  // The item of a function expression; null for none.
  std::function<const GraphItem*(const ExprP&)> itemOf;
  std::optional<int> inspected;
  const CompilerConfig* compilerConfig = nullptr;
  const Style* style = nullptr;
  const Node* loadingNode = nullptr;  // laid out
};

void paintGraph(const qt::Painter& painter, double w, double h, const graphPaintInputs& in);

}  // namespace ui
