// Following a State from outside the graph: watching and switching
// contexts, compiled once for every value type.

#include <memory>
#include <utility>

#include "qt/state.h"

namespace qt {

void watch(const NodeRef& node, const Pkg& pkg, std::function<void()> handler) {
  auto h = std::make_shared<const std::function<void()>>(std::move(handler));
  onTxnFinish(node, pkg, [h] { (*h)(); });
  (*h)();
}

void switchContext(const NodeRef& node, const Pkg& pkg, std::function<void(const Pkg&)> setup) {
  // The current sub-scope, shared by the call and the switch handler.
  auto current = std::make_shared<Pkg>(CreateSubpkg(pkg).pkg);
  auto run = std::make_shared<const std::function<void(const Pkg&)>>(std::move(setup));
  onTxnFinish(node, pkg, [current, run, pkg] {
    current->dispose();
    *current = CreateSubpkg(pkg).pkg;
    // A copy: a switch nested in setup replaces *current, and this setup
    // must go on with the scope it was given (now disposed).
    const Pkg scope = *current;
    (*run)(scope);
  });
  const Pkg scope = *current;
  (*run)(scope);
}

}  // namespace qt
