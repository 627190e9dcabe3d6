#pragma once
// Committing edit buffers: each buffer's copy is stored into its State as
// it is at the call (edited or not, and whatever reached the State since
// the copy was taken), then one transaction runs over all their States, so
// a State depending on several of them is recomputed once, seeing all new
// values. A buffer may be synced again; each call is a transaction.
//
//   auto [root, rootBuf] = rootState.Buffer();
//   auto [cursors, cursorsBuf] = cursorState.Buffer();
//   ... edit *root and *cursors ...
//   qt::Sync2(rootBuf, cursorsBuf);

#include "qt/state.h"

namespace qt {

template <class... Ts>
void syncBuffers(const Buffer<Ts>&... buffers) {
  (buffers.state.storeValue(*buffers.ptr), ...);
  const NodeRef nodes[] = {buffers.state.node()...};
  notifyNewValue(nodes);
}

template <class A>
void Sync1(const Buffer<A>& a) {
  syncBuffers(a);
}

template <class A, class B>
void Sync2(const Buffer<A>& a, const Buffer<B>& b) {
  syncBuffers(a, b);
}

template <class A, class B, class C>
void Sync3(const Buffer<A>& a, const Buffer<B>& b, const Buffer<C>& c) {
  syncBuffers(a, b, c);
}

template <class A, class B, class C, class D>
void Sync4(const Buffer<A>& a, const Buffer<B>& b, const Buffer<C>& c, const Buffer<D>& d) {
  syncBuffers(a, b, c, d);
}

}  // namespace qt
