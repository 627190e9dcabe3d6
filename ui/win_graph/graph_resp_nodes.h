#pragma once
// The nodes a graph item shows in place of its function: those of the
// result display, as every tool window asks for them (no Element, no
// message options).

#include "ui/win_graph/graph_response.h"

namespace ui {

graphRespNodes graphToolRespNodes(const ElementResponseP& answer, const ElementP& element);

}  // namespace ui
