#pragma once
// States: values the user sees, held in nodes of the dependency graph. A
// plain State is set by the program; a derived one recomputes its value
// from other States in every transaction that reaches it. Values are
// replaced whole, never changed in place: build stored types from
// immutable shared parts (shared_ptr<const T>, ctn::Map), so that copies
// are cheap and a change can be told by identity.
//
// Handles are copied freely; all copies denote one State. GUI thread only.

#include <functional>
#include <memory>
#include <utility>

#include "qt/pkg.h"
#include "qt/state_node.h"
#include "qt/widget.h"
#include "rx/map.h"
#include "rx/observable.h"
#include "rx/sequence.h"
#include "util/panic.h"

namespace qt {

template <class T>
class stateImpl final : public stateNode {
 public:
  stateImpl(T v, std::function<T()> c) : value(std::move(v)), compute(std::move(c)) {}

  void recompute() override {
    if (compute) value = compute();
  }

  T value;
  std::function<T()> compute;  // empty for a plain State
};

template <class T>
class State;

// An edit buffer: a private copy of a State's value, stored back by one of
// the Sync functions (state_buffer.h).
template <class T>
struct Buffer {
  std::shared_ptr<T> ptr;
  State<T> state;
};

// The parts of State that do not depend on the value type.
void registerState(const NodeRef& node, Widget widget, const Pkg& pkg);
void onTxnFinish(const NodeRef& node, const Pkg& pkg, std::function<void()> handler);
void bindWidget(const NodeRef& node, Widget widget, const Pkg& pkg);
void watch(const NodeRef& node, const Pkg& pkg, std::function<void()> handler);
void switchContext(const NodeRef& node, const Pkg& pkg, std::function<void(const Pkg&)> setup);

// Not final: a multi-state is a State of its list (multi_state.h).
template <class T>
class State : public StateI {
 public:
  // The null State: only Null accepts it, everything else panics
  // "invalid usage".
  State() = default;

  NodeRef node() const override { return impl(); }
  bool Null() const { return impl_ == nullptr; }

  T Val() const { return impl()->value; }
  // A new copy of the value; edits to it are never seen by the State.
  std::shared_ptr<T> Ptr() const { return std::make_shared<T>(impl()->value); }
  // A new copy to edit, with the buffer that stores it back.
  std::pair<T*, qt::Buffer<T>> Buffer() const {
    std::shared_ptr<T> copy = Ptr();
    T* p = copy.get();
    return {p, qt::Buffer<T>{std::move(copy), *this}};
  }

  // Stores the value and runs one transaction over this State.
  void Set(T v) const {
    storeValue(std::move(v));
    notifyThis();
  }
  // Recomputes a derived State (a plain one keeps its value), then runs one
  // transaction over it.
  void Refresh() const {
    impl()->recompute();
    notifyThis();
  }

  // After every later transaction that changed or recomputed this State,
  // until the scope is disposed; handlers run in subscription order.
  void OnTxnFinish(const Pkg& pkg, std::function<void()> handler) const {
    onTxnFinish(impl(), pkg, std::move(handler));
  }
  // Asks the widget to repaint after every such transaction.
  void Bind(Widget widget, const Pkg& pkg) const { bindWidget(impl(), widget, pkg); }
  // OnTxnFinish, then one call at once. A transaction that this first call
  // runs on the State reaches the handler too, nested.
  void Watch(const Pkg& pkg, std::function<void()> handler) const {
    watch(impl(), pkg, std::move(handler));
  }

  // The value at each subscription, then after every transaction-finished
  // notification, read as it passes (equal or not). The subject is joined
  // after the first value, so a transaction run on that value is missed.
  rx::Observable<T> Observe() const {
    return rx::Map(withStart(), [s = impl()](const rx::EmptyValue&) { return s->value; });
  }
  // As Observe, each value a new copy of its own.
  rx::Observable<std::shared_ptr<T>> ObserveP() const {
    return rx::Map(withStart(),
                   [s = impl()](const rx::EmptyValue&) { return std::make_shared<T>(s->value); });
  }
  // The notifications alone; nothing at subscription.
  rx::Observable<rx::EmptyValue> ObserveTxnFinish() const { return impl()->txnFinish.Observe(); }

  // Runs setup in a fresh sub-scope of pkg now, and after every later
  // transaction of this State disposes that sub-scope completely and runs
  // setup in a new one, until pkg is disposed. The setup reads the State
  // itself and must not run a transaction on it. pkg keeps one spent entry
  // per switch.
  void SwitchContext(const Pkg& pkg, std::function<void(const Pkg&)> setup) const {
    switchContext(impl(), pkg, std::move(setup));
  }

  // For the code that builds transactions itself: stores the value without
  // one; the caller then calls notifyNewValue.
  void storeValue(T v) const { impl()->value = std::move(v); }
  // For code that only compares the value: the stored one, without a copy,
  // valid until the next change.
  const T& peekValue() const { return impl()->value; }

  bool operator==(const State& o) const { return impl_ == o.impl_; }

 private:
  template <class U>
  friend State<U> createState(U value, std::function<U()> compute, Widget widget, const Pkg& pkg);
  explicit State(std::shared_ptr<stateImpl<T>> impl) : impl_(std::move(impl)) {}

  const std::shared_ptr<stateImpl<T>>& impl() const {
    if (!impl_) [[unlikely]]
      util::Panic("invalid usage");
    return impl_;
  }

  rx::Observable<rx::EmptyValue> withStart() const {
    return rx::StartWith(impl()->txnFinish.Observe(), rx::EmptyValue{});
  }

  void notifyThis() const {
    const NodeRef n = impl_;
    notifyNewValue({&n, 1});
  }

  std::shared_ptr<stateImpl<T>> impl_;
};

// A State with its first value, recomputed by `compute` (when given) in
// every transaction that reaches it; compute is not called here. With a
// widget (one whose ptr is set) the widget is bound to the State. The
// State's notification ends when the scope is disposed; the State itself
// lives while anything refers to it.
template <class T>
State<T> createState(T value, std::function<T()> compute, Widget widget, const Pkg& pkg) {
  auto impl = std::make_shared<stateImpl<T>>(std::move(value), std::move(compute));
  registerState(impl, widget, pkg);
  return State<T>(std::move(impl));
}

// A plain State.
template <class T>
State<T> UseState(T value, Widget widget, const Pkg& pkg) {
  return createState<T>(std::move(value), nullptr, widget, pkg);
}

}  // namespace qt
