#pragma once
// The dependency graph of States and its transactions. A change stores the
// new values of one or more States and then calls notifyNewValue once with
// their nodes: every State downstream of them is recomputed exactly once,
// after everything it reads, and then each changed State and each
// recomputed one is notified, in that order. Nothing compares values.
// GUI thread only; no lock.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "qt/pkg.h"
#include "rx/empty_value.h"
#include "rx/subject.h"

namespace qt {

class stateNode;
using NodeRef = std::shared_ptr<stateNode>;

class stateNode {
 public:
  stateNode();
  stateNode(const stateNode&) = delete;
  stateNode& operator=(const stateNode&) = delete;

  // The nodes of the States computed from this one, in link order; a
  // dependency listed twice stands here twice. Entries come and go only
  // through dataFlowsTo.
  std::vector<NodeRef> children;
  // Set while the node is in the downstream list of a transaction's
  // recompute phase.
  bool busy = false;
  // Emits once per transaction that changed or recomputed the State; keeps
  // no values; terminated when the State's scope is disposed.
  rx::Subject<rx::EmptyValue> txnFinish;

  // Computes and stores the value of a derived State; nothing for a plain
  // one.
  virtual void recompute() = 0;

 protected:
  virtual ~stateNode() = default;

 private:
  friend std::vector<NodeRef> getDownstreamNodes(std::span<const NodeRef> changed);
  // The two sets of a walk, by node identity: a node is in them while its
  // mark equals the walk's number.
  std::uint64_t visitedIn_ = 0;
  std::uint64_t changedIn_ = 0;
};

// Anything that can be a dependency or take part in a transaction.
class StateI {
 public:
  virtual NodeRef node() const = 0;

 protected:
  ~StateI() = default;
};

// The graph edge: `child` is recomputed after `from` in every transaction
// that reaches `from`, until the scope is disposed; then every entry of
// `child` leaves from's children (a dependency linked twice loses both
// with the first release, and the second finds nothing). The edge keeps
// neither node alive.
void dataFlowsTo(const NodeRef& from, const NodeRef& child, const Pkg& scope);

// One transaction over the changed nodes, whose new values are stored.
void notifyNewValue(std::span<const NodeRef> changed);

// The recompute order: every node downstream of the changed ones, once
// each, dependencies first, the changed ones themselves left out. Of nodes
// independent of each other, those reached through earlier-linked children
// and from earlier changed nodes come first.
std::vector<NodeRef> getDownstreamNodes(std::span<const NodeRef> changed);

// Recomputes the nodes in order; a node already busy (a transaction nested
// in a compute function reaching the outer one's States) panics
// "in-transaction feedback".
void recomputeAll(std::span<const NodeRef> nodes);

// Notifies each node in order; its handlers run before the next.
void finishTransaction(std::span<const NodeRef> nodes);

}  // namespace qt
