/*
 * Turns a document tree and the latest Response into one laid-out node tree and a highlight map.
 * setupWorksheet wires the chain: lines become Elements and a Request, genRespMap pairs the
 * Elements with answers, and those are typeset, rekeyed from Element to line and merged by
 * mergeNodes with the typeset lines. Two lists, the answers and the display nodes last shown by
 * line index, outlive a single recomputation and bridge the gap between an edit and its new
 * Response. The alt-text functions look up the caret's line in the same trees.
 */
#include "ui/editor/editor_worksheet.h"

#include <memory>
#include <unordered_set>
#include <utility>

#include "qt/converted_state.h"
#include "qt/derived_state.h"
#include "ui/editor/node_place.h"
#include "ui/response/highlight_merge.h"
#include "ui/typeset/a11y.h"
#include "ui/typeset/layout.h"
#include "ui/typeset/typesetting1.h"
#include "ui/typeset/typesetting3.h"
#include "util/panic.h"

namespace ui {
namespace {

// Between the marker and the line, and between a line and its result.
constexpr double kRowSpacing = 12;

// A new node on each call: a node holds one position, so rows cannot share a marker.
NodeP marker() {
  NodeP n = TextN("▷");
  n->color = ColorKey::ResultArrow;
  return n;
}

bool isSheet(const ExprP& e) {
  return e && e->type == ExprType::Sheet;
}

std::vector<ExprP> linesOf(const ExprP& root) {
  if (isSheet(root)) return root->children;
  return {root};
}

// The line holding the caret, and whether it is a line of a sheet.
std::pair<ExprP, bool> caretLine(const ExprP& root, const Cursors& cursors, const NodeMap& map) {
  // Climbs from the caret's expression until the parent is a sheet; the child reached last is the
  // line. A null caret expression, or a climb that ends without meeting a sheet, gives the root
  // itself. A sheet may only be the root, so one met lower down is a programming error.
  ExprP e = cursors.pos.expr;
  for (;;) {
    ExprP parent = e ? parentOf(map, e) : nullptr;
    if (!parent) return {root, false};
    if (isSheet(parent)) {
      if (parent != root) util::Panic("invalid argument");
      return {e, true};
    }
    e = std::move(parent);
  }
}

}  // namespace

ElementAnswers genRespMap(const Response& response, const Request& request,
                          respTransform& transform, std::vector<ElementResponseP>& previous) {
  ElementAnswers out;
  std::unordered_map<ElementResponseP, ElementResponseP> cache;
  std::vector<ElementResponseP> shown(request.List.size());
  for (std::size_t i = 0; i < request.List.size(); ++i) {
    const ElementP& e = request.List[i];
    ElementResponseP answer;
    if (const ElementResponseP* r = response.Lookup(e); r && *r) {
      auto hit = transform.cache.find(*r);
      answer = hit != transform.cache.end() ? hit->second : transform.f(*r, e);
      // Only an answer the transform replaced is cached; one that comes back as the same pointer
      // goes through transform.f again next time.
      if (answer != *r) cache.emplace(*r, answer);
    } else if (i < previous.size() && previous[i]) {
      answer = previous[i];
    }
    if (!answer) continue;
    shown[i] = answer;
    out = out.Inserted(e, std::move(answer));
  }
  // Replacing the cache, not adding to it, drops the entries of answers this request no longer
  // meets, so it never outgrows the request's list.
  transform.cache = std::move(cache);
  previous = std::move(shown);
  return out;
}

RespNodesMap respNodesMapWithExprKey(const ElementRespNodes& m) {
  RespNodesMap out;
  for (const auto& entry : m) out = out.Inserted(entry.Key->Expr, entry.Value);
  return out;
}

NodeP mergeNodes(const NodeP& lineCached, const RespNodesMap& respNodes, const Style& style,
                 std::vector<ui::respNodes>& previous) {
  const bool sheet = isSheet(lineCached->exprInfo.expr);
  const std::vector<NodeP> rows = sheet ? lineCached->children : std::vector<NodeP>{lineCached};
  if (rows.empty()) util::Panic("invalid argument");

  // A line's own display nodes first, so that nodes carried over from the
  // last merge are never placed a second time in this tree (a node holds
  // one position): carrying happens only in the moment between a new tree
  // and the display of its answers.
  std::vector<const ui::respNodes*> found(rows.size(), nullptr);
  std::unordered_set<const Node*> placed;
  std::vector<ui::respNodes> next(rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (const ui::respNodes* r = respNodes.Lookup(rows[i]->exprInfo.expr)) {
      found[i] = r;
      // Only a line's own nodes are recorded. Carried ones are not, so a set of nodes is carried
      // through one merge at most; genRespMap is what keeps an answer alive for longer.
      next[i] = *r;
      for (const NodeP& n : r->list) placed.insert(n.get());
    }
  }
  std::vector<NodeP> merged;
  merged.reserve(rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const ui::respNodes* r = found[i];
    if (!r && i < previous.size()) {
      bool free = true;
      // Suppose a line X is inserted between A and B. B's nodes are found at index 2, yet
      // previous[1] holds them too, and X now has index 1. They are already placed, so X shows no
      // result instead of taking B's.
      for (const NodeP& n : previous[i].list) free = free && !placed.contains(n.get());
      if (free) r = &previous[i];
    }
    std::vector<NodeP> cells{marker(), rows[i]};
    if (r && !r->list.empty()) {
      NodeP result = r->list.size() == 1 ? r->list.front()
                                         : LeftAlignedGridN(1, style.RespSpacing, r->list);
      // With the marker and the line filling the first row, the first two empty cells make the
      // blank row and the third stands under the marker, which puts the result in the line's
      // column.
      cells.insert(cells.end(), {EmptyN(), EmptyN(), EmptyN(), std::move(result)});
    }
    NodeP row = LeftAlignedGridN(2, kRowSpacing, std::move(cells));
    // A line and its answers paint within their own area, which holds the
    // answers below a line as large as the layout's cap.
    row->effect |= kEffectClipped | kEffectUncapped;
    merged.push_back(std::move(row));
  }
  NodeP root = merged.size() == 1 ? merged.front()
                                  : LeftAlignedGridN(1, style.LineSpacing, std::move(merged));
  // Every line stays inside the sheet, however large the lines above it.
  root->effect |= kEffectUncapped;
  // The new grid takes the place of the typeset sheet and so must carry its expression. A root
  // that is not a sheet sits in the grid as a cell and keeps its own exprInfo.
  if (sheet) {
    root->exprInfo = {lineCached->exprInfo.expr, lineCached->exprInfo.parentExpr,
                      lineCached->exprInfo.childIndex};
  }
  previous = std::move(next);
  return root;
}

std::string worksheetAltText(const ExprP& root, const Cursors& cursors, const NodeMap& map) {
  auto [line, inSheet] = caretLine(root, cursors, map);
  if (!inSheet) return ExprAltText(root, &cursors);
  return std::to_string(placeOf(map, line).index + 1) + "行目 " + ExprAltText(line, &cursors);
}

std::string worksheetRespAltText(const ExprP& root, const Cursors& cursors, const NodeMap& map,
                                 const RespNodesMap& respNodes) {
  const ExprP line = caretLine(root, cursors, map).first;
  const ui::respNodes* r = respNodes.Lookup(line);
  if (!r || !r->altText) return {};
  return "計算結果 " + r->altText();
}

worksheetStates setupWorksheet(const qt::State<ExprP>& root,
                               const qt::MultiState<RequestP>& requests,
                               const qt::State<ResponseP>& response,
                               const qt::State<DataMap>& dataMap,
                               const qt::State<CompilerConfigP>& compilerConfig,
                               const qt::State<Style>& style, qt::Widget widget,
                               const qt::Pkg& pkg) {
  // Held by the callback, so the cache survives from one recomputation to the next and ExprToNode2
  // can find the lines it typeset before.
  auto lineCache = std::make_shared<LineCache>();
  auto lineCached = qt::UseState1(root, {}, pkg, [root, lineCache] {
    return ExprToNode2(root.Val(), lineCache.get());
  });
  auto lines = qt::UseState1(root, {}, pkg, [root] { return linesOf(root.Val()); });
  auto elements = qt::ConvertListState(lines, {}, pkg, [](const ExprP& line) {
    return std::make_shared<const Element>(Element{line, MiscEval::Plain, {}, {}});
  });
  auto request = qt::UsePartialState1(requests, elements.list, pkg, [list = elements.list] {
    return std::make_shared<const Request>(Request{list.Val()});
  });
  // Transformed answers depend on the data map, configuration and style, so a change of any of
  // these builds a new transform with an empty cache.
  auto transform = qt::UseState3(
      dataMap, compilerConfig, style, {}, pkg, [dataMap, compilerConfig, style] {
        const CompilerConfigP cfg = compilerConfig.Val();
        return std::make_shared<respTransform>(respTransform{
            initRespTransform(dataMap.Val(), cfg ? *cfg : CompilerConfig{}, style.Val()), {}});
      });
  // The callback below captures the pointer, not the list, so that each call sees what the call
  // before it showed. A null Response counts as one without answers, and then every line falls
  // back on this list.
  auto shownAnswers = std::make_shared<std::vector<ElementResponseP>>();
  auto answers =
      qt::UseState3(response, request, transform, {}, pkg, [=] {
        const ResponseP r = response.Val();
        return genRespMap(r ? *r : Response{}, *request.Val(), *transform.Val(), *shownAnswers);
      });
  auto elementNodes = qt::ConvertMapState(
      answers, {}, pkg, [](const ElementP& e, const ElementResponseP& r) {
        return respToNodes(r, e, kMessageQuickFixes);
      });
  auto byLine = qt::UseState1(elementNodes, {}, pkg, [elementNodes] {
    return respNodesMapWithExprKey(elementNodes.Val());
  });
  auto elementHighlights =
      qt::ConvertMapState(answers, {}, pkg, [](const ElementP&, const ElementResponseP& r) {
        return responseHighlightMap(*r).value_or(HighlightMap{});
      });
  auto highlight = qt::UseState1(elementHighlights, widget, pkg, [elementHighlights] {
    return mergeHighlightMaps(elementHighlights.Val());
  });
  auto shownNodes = std::make_shared<std::vector<respNodes>>();
  auto merged = qt::UseState3(lineCached, byLine, style, widget, pkg, [=] {
    const Style s = style.Val();
    NodeP n = mergeNodes(lineCached.Val(), byLine.Val(), s, *shownNodes);
    // The whole tree is laid out again, reused line nodes included, because a line's place depends
    // on the results above it.
    Layout(*n, s.FontPalette);
    return n;
  });
  return {merged, byLine, highlight};
}

}  // namespace ui
