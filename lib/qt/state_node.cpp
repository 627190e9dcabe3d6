#include "qt/state_node.h"

#include <algorithm>
#include <cstddef>

#include "util/panic.h"

namespace qt {

stateNode::stateNode() : txnFinish(rx::CreateSubject<rx::EmptyValue>(0)) {}

void dataFlowsTo(const NodeRef& from, const NodeRef& child, const Pkg& scope) {
  // The release first: a disposed scope panics before anything is linked.
  // It drops in place, since no walk is under way while releases run.
  scope.push([from = std::weak_ptr<stateNode>(from), child = child.get()] {
    if (const NodeRef n = from.lock())
      std::erase_if(n->children, [child](const NodeRef& c) { return c.get() == child; });
  });
  from->children.push_back(child);
}

void notifyNewValue(std::span<const NodeRef> changed) {
  const std::vector<NodeRef> down = getDownstreamNodes(changed);
  recomputeAll(down);
  finishTransaction(changed);
  finishTransaction(down);
}

std::vector<NodeRef> getDownstreamNodes(std::span<const NodeRef> changed) {
  // A walk runs no program code, so walks never overlap and one number per
  // walk tells its marks from older ones.
  static std::uint64_t walks = 0;
  const std::uint64_t walk = ++walks;
  for (const NodeRef& n : changed) n->changedIn_ = walk;

  // Depth-first from each changed node, last first, children last first;
  // a node is appended once all it leads to is; the result is reversed.
  // The walk holds pointers into the children lists, which nothing changes
  // meanwhile.
  struct frame {
    const NodeRef* node;
    std::size_t next;  // children still to look at: [0, next)
  };
  std::vector<const NodeRef*> out;
  std::vector<frame> stack;
  for (std::size_t i = changed.size(); i-- > 0;) {
    const NodeRef& start = changed[i];
    if (start->visitedIn_ == walk) continue;
    start->visitedIn_ = walk;
    stack.push_back({&start, start->children.size()});
    while (!stack.empty()) {
      frame& top = stack.back();
      if (top.next > 0) {
        const NodeRef& c = (*top.node)->children[--top.next];
        // A changed node is entered only as a start: the caller stored its
        // value.
        if (c->changedIn_ == walk || c->visitedIn_ == walk) continue;
        c->visitedIn_ = walk;
        stack.push_back({&c, c->children.size()});
        continue;
      }
      if ((*top.node)->changedIn_ != walk) out.push_back(top.node);
      stack.pop_back();
    }
  }

  std::vector<NodeRef> order;
  order.reserve(out.size());
  for (std::size_t i = out.size(); i-- > 0;) order.push_back(*out[i]);
  return order;
}

void recomputeAll(std::span<const NodeRef> nodes) {
  for (const NodeRef& n : nodes) {
    if (n->busy) util::Panic("in-transaction feedback");
    n->busy = true;
  }
  for (const NodeRef& n : nodes) n->recompute();
  for (const NodeRef& n : nodes) n->busy = false;
}

void finishTransaction(std::span<const NodeRef> nodes) {
  for (const NodeRef& n : nodes) n->txnFinish.Null();
}

}  // namespace qt
