/*
 * Ties a State's notifications to its scope, whatever the value type.
 */
#include "qt/state.h"

#include "qt/on.h"

namespace qt {

void registerState(const NodeRef& node, Widget widget, const Pkg& pkg) {
  // Captures the subject, not the node, so the scope does not keep the State alive.
  pkg.push([subject = node->txnFinish] { subject.Invalidate(); });
  if (widget.ptr) bindWidget(node, widget, pkg);
}

void onTxnFinish(const NodeRef& node, const Pkg& pkg, std::function<void()> handler) {
  On<rx::EmptyValue>(node->txnFinish.Observe(), pkg,
                     [handler = std::move(handler)](const rx::EmptyValue&) { handler(); });
}

}  // namespace qt
