#pragma once
// The nodes a graph item shows in place of its function while its answer
// is loading, failed or was cancelled, or beside an exact form. Plain texts
// until the result display offers the worksheet's own nodes.

#include "ui/win_graph/graph_response.h"

namespace ui {

graphRespNodes graphPlainRespNodes(const ElementResponse& answer, const ElementP& element);

}  // namespace ui
