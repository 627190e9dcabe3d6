#pragma once
// From the evaluation service's answers to what a graph window draws: each
// item's request key, its answer read as curves in view pixels (or as the
// node shown in place of its function), the whole drawn content with the
// geometry it belongs to, and the per-item feedback the function list shows.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "df/real.h"
#include "ng/units/unit.h"
#include "ng/values/complex_list.h"
#include "qt/event.h"
#include "ui/eval/response.h"
#include "ui/expr/expr.h"
#include "ui/typeset/highlight.h"
#include "ui/typeset/style.h"
#include "ui/typeset/typesetting1.h"
#include "ui/win_graph/graph_samples.h"

namespace ui {

// What one item asks for; equal keys (the same three pointers) share one
// Element and so one cached answer.
struct reqDataT {
  ExprP f;
  ExprP x;
  GraphPP p;
  friend bool operator==(const reqDataT&, const reqDataT&) = default;
};

using graphPolyline = std::vector<qt::Point>;
using altTextFn = std::function<std::string()>;

struct respDataT {
  reqDataT reqData;
  bool loading = false;
  NodeP node;         // shown instead of the function; none to show the function
  altTextFn altText;  // spoken text of node
  std::shared_ptr<const HighlightMap> hMap;  // parts named by an error; none
  ng::ComplexList valueY;                    // in unitY, one per sample
  ng::Unit unitY;
  std::vector<graphPolyline> lines;
};
using respDataP = std::shared_ptr<const respDataT>;

struct respContentT {
  std::vector<respDataP> dataList;  // in item order
  auxInfoP auxInfo;                 // none until every item was answered once
};
using respContentP = std::shared_ptr<const respContentT>;

struct respFeedbackT {
  NodeP node;
  altTextFn altText;
  std::shared_ptr<const HighlightMap> hMap;
  ng::ComplexList valueY;
  ng::Unit unitY;
};
using feedbackMapT = std::unordered_map<ExprP, respFeedbackT>;
using feedbackMapP = std::shared_ptr<const feedbackMapT>;

// The display nodes of an answer and their spoken text, as the worksheet
// shows them (loading, results, messages, "Cancelled"); an answer without
// nodes may give an empty list.
struct graphRespNodes {
  std::vector<NodeP> list;
  altTextFn altText;
};
using graphRespNodesFn =
    std::function<graphRespNodes(const ElementResponseP& answer, const ElementP& element)>;

inline constexpr char kUnitConversionFailedText[] = "単位変換が実行できません";

// The curves of values (one per pixel column) on a view h pixels high
// whose centre row stands for fo, uf units per pixel. Non-finite values
// break the curve; a segment joining two points that both lie beyond the
// view is never made, so a pole gives separate branches.
std::vector<graphPolyline> graphLines(const ng::ComplexList& values, df::Real fo, df::Real uf,
                                      double h);

// What the response content needs besides the answers.
struct graphRespInputs {
  const Response* response = nullptr;
  // The Element of each request key (the request path's conversion map).
  std::function<ElementP(const reqDataT&)> elementOf;
  ng::Unit functionUnit;
  GraphScale functionScale;
  GraphOffset functionOffset;
  double viewHeight = 0;
  double respSpacing = Style{}.RespSpacing;  // between stacked answer nodes
  graphRespNodesFn nodes;
};

// One item's data; none while the Response has no answer for its Element.
respDataP makeRespData(const reqDataT& r, const graphRespInputs& in);

// What stays between two computations of one build: the data last shown
// per function, and the geometry last shown.
struct graphRespKeeper {
  std::unordered_map<ExprP, respDataP> lastShown;
  auxInfoP lastAux;

  // The content for these keys: an item without an answer keeps its last
  // data, and then the geometry last shown is kept as well.
  respContentP update(const std::vector<reqDataT>& reqs, const graphRespInputs& in,
                      const auxInfoP& currentAux);
};

feedbackMapP makeFeedback(const respContentT& content);

}  // namespace ui

// Request keys hash by their three pointers (the Element cache's key).
template <>
struct std::hash<ui::reqDataT> {
  std::size_t operator()(const ui::reqDataT& r) const noexcept {
    const std::hash<const void*> h;
    std::size_t v = h(r.f.get());
    v = v * 31 + h(r.x.get());
    return v * 31 + h(r.p.get());
  }
};
