#pragma once
// Subscription contexts: the disposal tree under every subscription. Disposing
// a context silences and cleans up everything beneath it: every cancellation
// token of the subtree is cancelled first, then the cleaners run, newest
// context first (creation order, whatever the shape of the tree) and, within
// one context, oldest cleaner first.
//
// A null ContextRef is a valid context everywhere: a subscription without a
// scope. It is never disposed, drops cleaners, its children are roots and its
// token is never cancelled.
//
// Everything here runs on the event-loop thread, except cancelContext, whose
// token other threads may poll or wait on.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <stop_token>
#include <vector>

namespace rx {

class context;
using ContextRef = std::shared_ptr<context>;
using Cleaner = std::function<void()>;

// A new context and the function that disposes it (any number of calls; only
// the first does anything).
struct ChildContext {
  ContextRef context;
  std::function<void()> dispose;
};

// Creates a context under the parent (a root under null). Panics "something
// went wrong" under a disposed parent.
ChildContext createChild(const ContextRef& parent);

// Disposes c and its subtree; nothing when c is already disposed.
void dispose(ContextRef c);

// Adds a cleaner; dropped (never run) on a null or disposed context. A null
// cleaner panics "invalid argument", even on the null context.
void registerCleaner(const ContextRef& c, Cleaner f);

bool isDisposed(const ContextRef& c);

// The context's cancellation token, cancelled by its disposal; for the null
// context a token that is never cancelled. Safe to use from any thread.
std::stop_token cancelContext(const ContextRef& c);

// The contexts created and not yet disposed, in creation order.
std::vector<ContextRef> liveContexts();
std::size_t liveContextCount();

class context {
  struct key {};

 public:
  explicit context(key) {}
  context(const context&) = delete;
  context& operator=(const context&) = delete;

 private:
  friend ChildContext createChild(const ContextRef& parent);
  friend void dispose(ContextRef c);
  friend void registerCleaner(const ContextRef& c, Cleaner f);
  friend bool isDisposed(const ContextRef& c);
  friend std::stop_token cancelContext(const ContextRef& c);

  // Non-owning: read only while this context is live, and then the parent
  // is live too (a disposed parent has disposed its whole subtree).
  context* parent_ = nullptr;
  std::vector<ContextRef> children_;
  bool disposed_ = false;
  std::vector<Cleaner> cleaners_;
  std::stop_source g_context_;
  std::uint64_t created_ = 0;  // creation rank, orders a subtree's clean-up
  std::list<ContextRef>::iterator live_;
};

}  // namespace rx
