/*
 * Adapts the result display's node builder to the callback signature that graph answers use.
 */
#include "ui/win_graph/graph_resp_nodes.h"

#include "ui/response/resp_nodes.h"

namespace ui {

graphRespNodes graphToolRespNodes(const ElementResponseP& answer, const ElementP&) {
  respNodes n = respToNodes(answer, nullptr, 0);
  return graphRespNodes{std::move(n.list), std::move(n.altText)};
}

}  // namespace ui
