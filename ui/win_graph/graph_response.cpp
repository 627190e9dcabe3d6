/*
 * Converts evaluation answers into the curves, messages and feedback of a graph window. Each
 * request key is looked up and read by makeRespData, and the keeper gathers the results in item
 * order, filling gaps with what was last shown. The feedback map is then derived from that
 * gathered content, so the list and the drawing agree.
 */
#include "ui/win_graph/graph_response.h"

#include <cmath>
#include <optional>

#include "df/complex.h"
#include "util/panic.h"

namespace ui {

// A value v lands on row h / 2 - (v - fo) / uf. With h = 200, fo = 5 and uf = 0.5, the value 10
// gives 100 - 10 = 90.
std::vector<graphPolyline> graphLines(const ng::ComplexList& values, df::Real fo, df::Real uf,
                                      double h) {
  std::vector<graphPolyline> lines(1);
  lines.back().reserve(static_cast<std::size_t>(values.size()));
  bool lastOff = false;
  // One division for the whole curve: multiplying by the reciprocal differs
  // from dividing by at most one unit of the 34th digit, far below what the
  // pixel row (a double) can hold.
  const df::Real perUnit = df::Div(df::One(), uf, nullptr);
  const bool centred = fo.ExactlyZero();
  for (int i = 0; i < values.size(); ++i) {
    const df::Real shifted = centred ? values[i].X : df::Sub(values[i].X, fo, nullptr);
    const df::Real y = df::Mul(shifted, perUnit, nullptr);
    // A value too large for a double breaks the curve just as a NaN does.
    std::optional<double> yd;
    if (y.Good()) yd = df::intoFloat64(y);
    if (!yd || !std::isfinite(*yd)) {
      // A run of bad values opens one new line, not one for each, and an empty last line is
      // dropped at the end.
      if (!lines.back().empty()) lines.emplace_back();
      continue;
    }
    const double Y = h / 2 - *yd;
    const bool off = Y < 0 || Y > h;
    // Rows 50, -10, -20, 60 give the lines {50, -10} and {-20, 60}: the strokes crossing the edge
    // stay, the one wholly outside goes.
    if (off && !lines.back().empty() && lastOff) lines.emplace_back();
    lines.back().push_back(qt::Point{static_cast<double>(i), Y});
    lastOff = off;
  }
  if (lines.back().empty()) lines.pop_back();
  return lines;
}

namespace {

NodeP stacked(std::vector<NodeP> nodes, double spacing) {
  return Flat01(std::move(nodes),
                [spacing](std::vector<NodeP> n) { return LeftAlignedColumnN(spacing, std::move(n)); });
}

altTextFn emptyAlt() {
  return [] { return std::string(); };
}

}  // namespace

respDataP makeRespData(const reqDataT& r, const graphRespInputs& in) {
  if (in.response == nullptr || !in.elementOf) return nullptr;
  const ElementP element = in.elementOf(r);
  if (!element) return nullptr;
  const ElementResponseP* found = in.response->Lookup(element);
  if (found == nullptr || !*found) return nullptr;
  const ElementResponse& a = **found;

  auto d = std::make_shared<respDataT>();
  d->reqData = r;
  d->altText = emptyAlt();
  // A result without an expression leaves the node empty, so the list shows the function itself.
  if (a.Status == ResponseStatus::Result && !a.Expr) {
    d->node = nullptr;
  } else if (in.nodes) {
    graphRespNodes n = in.nodes(*found, element);
    d->node = stacked(std::move(n.list), in.respSpacing);
    if (n.altText) d->altText = std::move(n.altText);
  } else {
    d->node = EmptyN();
  }

  switch (a.Status) {
    case ResponseStatus::Error: {
      // An error flagged as incomplete marks no parts of the function.
      if (a.Error && (a.Error->Flags & kErrorIncomplete) == 0) {
        auto m = std::make_shared<HighlightMap>();
        for (const ExprP& e : a.Error->Highlight) (*m)[e] = 100;
        d->hMap = std::move(m);
      }
      break;
    }
    case ResponseStatus::Result: {
      util::Assert(a.Data.has_value(), "invalid usage");
      bool unitFlag = false;
      const ng::OptNumeric v = a.Data->ToUnit(in.functionUnit, unitFlag);
      // The failure text replaces the answer's node, and values and lines stay empty.
      if (!v || !v->Value) {
        d->node = MessageSpanN(kUnitConversionFailedText);
        d->altText = [] { return std::string(kUnitConversionFailedText); };
        break;
      }
      d->valueY = v->Value;
      d->unitY = in.functionUnit;
      d->lines = graphLines(v->Value, in.functionOffset.V, GraphUnitPerPixel(in.functionScale),
                            in.viewHeight);
      break;
    }
    case ResponseStatus::Loading:
      d->loading = true;
      break;
    case ResponseStatus::Cancelled:
      break;
  }
  return d;
}

respContentP graphRespKeeper::update(const std::vector<reqDataT>& reqs, const graphRespInputs& in,
                                     const auxInfoP& currentAux) {
  auto c = std::make_shared<respContentT>();
  std::unordered_map<ExprP, respDataP> shown;
  bool missing = false;
  for (const reqDataT& r : reqs) {
    respDataP d = makeRespData(r, in);
    if (!d) {
      missing = true;
      auto it = lastShown.find(r.f);
      if (it != lastShown.end()) d = it->second;
    }
    if (!d) continue;
    c->dataList.push_back(d);
    shown[r.f] = d;
  }
  // Replaced, not merged, so functions no longer requested are forgotten.
  lastShown = std::move(shown);
  // Kept lines are in pixels of the old geometry, so the new one is taken over only when every
  // item has been answered.
  if (!missing) lastAux = currentAux;
  c->auxInfo = lastAux;
  return c;
}

// Items with the same function share one entry, the last one's.
feedbackMapP makeFeedback(const respContentT& content) {
  auto m = std::make_shared<feedbackMapT>();
  for (const respDataP& d : content.dataList)
    (*m)[d->reqData.f] = respFeedbackT{d->node, d->altText, d->hMap, d->valueY, d->unitY};
  return m;
}

}  // namespace ui
