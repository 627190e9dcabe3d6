#include "ui/win_graph/graph_resp_nodes.h"

#include <string>

#include "ui/typeset/typesetting3.h"

namespace ui {

graphRespNodes graphPlainRespNodes(const ElementResponse& answer, const ElementP&) {
  graphRespNodes n;
  std::string spoken;
  switch (answer.Status) {
    case ResponseStatus::Loading:
      spoken = "Loading...";
      n.list.push_back(MessageSpanN(spoken));
      break;
    case ResponseStatus::Cancelled:
      spoken = "Cancelled";
      n.list.push_back(MessageSpanN(spoken));
      break;
    case ResponseStatus::Error:
      if (answer.Error && answer.Error->Msg) {
        spoken = answer.Error->Text();
        n.list.push_back(MessageSpanN(spoken));
      }
      break;
    case ResponseStatus::Result:
      if (answer.Expr) n.list.push_back(ExprToNode2(answer.Expr, nullptr));
      break;
  }
  n.altText = [spoken] { return spoken; };
  return n;
}

}  // namespace ui
