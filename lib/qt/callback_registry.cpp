#include "qt/callback_registry.h"

#include <limits>
#include <utility>

#include "util/panic.h"

namespace qt {

std::uint64_t callbackRegistry::register_(Handler f) {
  auto h = std::make_shared<const Handler>(std::move(f));  // outside the lock
  std::lock_guard lock(mutex_);
  if (nextId_ == std::numeric_limits<std::uint64_t>::max()) util::Panic("");
  const std::uint64_t id = nextId_++;
  map_.emplace(id, std::move(h));
  return id;
}

void callbackRegistry::unregister(std::uint64_t id) {
  HandlerRef gone;  // destroyed after the lock is released
  std::lock_guard lock(mutex_);
  auto it = map_.find(id);
  if (it == map_.end()) return;
  gone = std::move(it->second);
  map_.erase(it);
}

HandlerRef callbackRegistry::get(std::uint64_t id) const {
  static const HandlerRef nothing = std::make_shared<const Handler>([] {});
  std::lock_guard lock(mutex_);
  auto it = map_.find(id);
  return it == map_.end() ? nothing : it->second;
}

std::size_t callbackRegistry::size() const {
  std::lock_guard lock(mutex_);
  return map_.size();
}

callbackRegistry& CallbackRegistry() {
  // Never destroyed: a callback may still arrive while the process ends.
  static callbackRegistry& registry = *new callbackRegistry;
  return registry;
}

Registration makeCallback(Handler f) {
  const std::uint64_t id = CallbackRegistry().register_(std::move(f));
  return {id, CallbackRelease{id}};
}

std::uint64_t makeOneShotCallback(Handler f) {
  // The id is known only after registering, so it reaches the function
  // through a cell, written before the id is handed to the bridge.
  auto cell = std::make_shared<CallbackRelease>();
  Registration r = makeCallback([f = std::move(f), cell] {
    f();
    (*cell)();
  });
  *cell = r.release;
  return r.id;
}

}  // namespace qt
