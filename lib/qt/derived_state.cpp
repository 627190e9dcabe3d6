/*
 * Links a derived node to its sources, one dataFlowsTo call per dependency.
 */
#include "qt/derived_state.h"

namespace qt {

void linkDependencies(std::span<const NodeRef> dependencies, const NodeRef& child, const Pkg& pkg) {
  for (const NodeRef& d : dependencies) dataFlowsTo(d, child, pkg);
}

}  // namespace qt
