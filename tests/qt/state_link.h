#pragma once
// Edges of the State graph made by hand, as the derived-State constructors
// make them: the dependant's node goes into the dependency's children, and
// the scope takes every such entry out again when it is disposed.

#include <algorithm>

#include "qt/pkg.h"
#include "qt/state_node.h"

namespace qttest {

inline void LinkStates(const qt::StateI& from, const qt::StateI& to, const qt::Pkg& scope) {
  const qt::NodeRef source = from.node();
  const qt::NodeRef dependant = to.node();
  source->children.push_back(dependant);
  scope.push([source, dependant] { std::erase(source->children, dependant); });
}

}  // namespace qttest
