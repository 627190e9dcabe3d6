#include "rx/context.h"

#include <utility>

#include "util/panic.h"
#include "util/sort.h"

namespace rx {

namespace {

// Every live context, in creation order. Each context keeps its own position
// so that leaving the list costs nothing whatever its length.
std::list<ContextRef>& liveList() {
  static std::list<ContextRef> live;
  return live;
}

std::uint64_t nextRank() {
  static std::uint64_t rank = 0;
  return ++rank;
}

}  // namespace

ChildContext createChild(const ContextRef& parent) {
  if (parent && parent->disposed_) util::Panic("something went wrong");
  auto c = std::make_shared<context>(context::key{});
  c->parent_ = parent.get();
  c->created_ = nextRank();
  if (parent) parent->children_.push_back(c);
  auto& live = liveList();
  c->live_ = live.insert(live.end(), c);
  return {c, [c] { dispose(c); }};
}

void dispose(ContextRef c) {
  if (!c || c->disposed_) return;
  if (context* p = std::exchange(c->parent_, nullptr)) {
    auto& siblings = p->children_;
    for (auto it = siblings.begin(); it != siblings.end(); ++it) {
      if (it->get() == c.get()) {
        siblings.erase(it);
        break;
      }
    }
  }

  // Every context reachable from a live one is live, so the breadth-first
  // walk collects exactly the subtree's share of the live list.
  std::vector<ContextRef> doomed{c};
  for (std::size_t i = 0; i < doomed.size(); ++i) {
    for (const ContextRef& child : doomed[i]->children_) doomed.push_back(child);
  }
  util::SortStable(doomed, [](const ContextRef& a, const ContextRef& b) {
    return a->created_ > b->created_;  // newest first
  });

  // The live list and the flags are settled before any cleaner runs, so that
  // cleaners creating or disposing other contexts are recorded correctly.
  auto& live = liveList();
  for (const ContextRef& d : doomed) {
    live.erase(d->live_);
    d->disposed_ = true;
  }
  for (const ContextRef& d : doomed) d->g_context_.request_stop();
  for (const ContextRef& d : doomed) {
    // Emptied so that cycles through cleaners and children end here.
    std::vector<Cleaner> cleaners = std::move(d->cleaners_);
    d->cleaners_.clear();
    d->children_.clear();
    for (const Cleaner& f : cleaners) f();
  }
}

void registerCleaner(const ContextRef& c, Cleaner f) {
  if (!f) util::Panic("invalid argument");
  if (!c || c->disposed_) return;
  c->cleaners_.push_back(std::move(f));
}

bool isDisposed(const ContextRef& c) {
  return c && c->disposed_;
}

std::stop_token cancelContext(const ContextRef& c) {
  return c ? c->g_context_.get_token() : std::stop_token{};
}

std::vector<ContextRef> liveContexts() {
  const auto& live = liveList();
  return {live.begin(), live.end()};
}

std::size_t liveContextCount() {
  return liveList().size();
}

}  // namespace rx
