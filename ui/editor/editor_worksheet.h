#pragma once
// A worksheet editor: every line an Element of the document's requests,
// every answer typeset below its line after a "▷" marker, and the error
// highlights. Built as a chain of derived States so that a line whose tree
// is unchanged keeps its Element, its typeset node and its transformed
// answer. GUI thread only.

#include <string>
#include <vector>

#include "ctn/map.h"
#include "ctn/ordering.h"
#include "qt/multi_state.h"
#include "qt/pkg.h"
#include "qt/state.h"
#include "qt/widget.h"
#include "ui/eval/eval_pipeline.h"
#include "ui/eval/response.h"
#include "ui/expr/cursor.h"
#include "ui/expr/expr_data.h"
#include "ui/response/resp_nodes.h"
#include "ui/response/resp_transform.h"
#include "ui/typeset/expr_nodemap.h"
#include "ui/typeset/highlight.h"
#include "ui/typeset/style.h"
#include "ui/typeset/typesetting1.h"

namespace ui {

// The answers shown, by Element (keys held, so a freed Element's address
// never meets another's answer).
using ElementAnswers = ctn::Map<ElementP, ElementResponseP, ctn::PointerCompareT>;
using ElementRespNodes = ctn::Map<ElementP, respNodes, ctn::PointerCompareT>;
// The display of each line's answer, by the line's tree.
using RespNodesMap = ctn::Map<ExprP, respNodes, ctn::PointerCompareT>;

struct worksheetStates {
  qt::State<NodeP> root;  // merged and laid out
  qt::State<RespNodesMap> respNodes;
  qt::State<HighlightMap> highlight;
};

// The worksheet's Request joins requests for the life of the scope.
worksheetStates setupWorksheet(const qt::State<ExprP>& root,
                               const qt::MultiState<RequestP>& requests,
                               const qt::State<ResponseP>& response,
                               const qt::State<DataMap>& dataMap,
                               const qt::State<CompilerConfigP>& compilerConfig,
                               const qt::State<Style>& style, qt::Widget widget,
                               const qt::Pkg& pkg);

// The answer of each Element of the request: the Response's, transformed
// (through the transform's cache), or, while the Response has none, the
// answer last shown at the same line index. Replaces the transform's cache
// with the answers met here and previous with this call's list.
ElementAnswers genRespMap(const Response& response, const Request& request,
                          respTransform& transform, std::vector<ElementResponseP>& previous);

// Keyed by each Element's line; of two Elements of one line the later in
// key order wins.
RespNodesMap respNodesMapWithExprKey(const ElementRespNodes& m);

// Each line in a two-column grid with its marker, its result below it one
// empty row further down; the lines stacked. A line without display nodes
// shows those shown at its index last time (previous, replaced by this
// call's list). lineCached must be the typeset root of a worksheet.
NodeP mergeNodes(const NodeP& lineCached, const RespNodesMap& respNodes, const Style& style,
                 std::vector<ui::respNodes>& previous);

// The spoken text of the caret's line: "N行目 …" in a sheet.
std::string worksheetAltText(const ExprP& root, const Cursors& cursors, const NodeMap& map);
// The spoken text of the caret line's answer; empty without one.
std::string worksheetRespAltText(const ExprP& root, const Cursors& cursors, const NodeMap& map,
                                 const RespNodesMap& respNodes);

}  // namespace ui
