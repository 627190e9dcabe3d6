// Widgets bound to States repaint after each of their transactions.

#include "qt/state.h"

namespace qt {

void bindWidget(const NodeRef& node, Widget widget, const Pkg& pkg) {
  onTxnFinish(node, pkg, [widget] { widget.Update(); });
}

}  // namespace qt
