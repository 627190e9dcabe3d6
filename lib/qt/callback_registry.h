#pragma once
// The callback registry: the bridge calls the program back only with a
// 64-bit id, handed over together with the forwarder's address; the registry
// maps each id to its function. Ids count up from 0 and are never reused.
// Its lock is held for one map operation only, never while a function runs,
// so a function may register, release (its own id included) or schedule.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace qt {

using Handler = std::function<void()>;
using HandlerRef = std::shared_ptr<const Handler>;

class callbackRegistry {
 public:
  // A registry whose first id is `firstId` (tests start near the end).
  explicit callbackRegistry(std::uint64_t firstId = 0) : nextId_(firstId) {}
  callbackRegistry(const callbackRegistry&) = delete;
  callbackRegistry& operator=(const callbackRegistry&) = delete;

  // The next id; panics with an empty text when the id space is used up
  // (the last id, 2^64 - 1, is never handed out).
  std::uint64_t register_(Handler f);
  // Nothing for an id that is not registered.
  void unregister(std::uint64_t id);
  // A copy of the registration, so that a function releasing its own id
  // runs to its end; for an unknown id a function doing nothing.
  HandlerRef get(std::uint64_t id) const;
  std::size_t size() const;

 private:
  mutable std::mutex mutex_;
  std::uint64_t nextId_;
  std::unordered_map<std::uint64_t, HandlerRef> map_;
};

// The process's registry, which every bridge callback goes through.
callbackRegistry& CallbackRegistry();

// Removes one registration from the process's registry; calling it again
// does nothing.
struct CallbackRelease {
  std::uint64_t id;
  void operator()() const { CallbackRegistry().unregister(id); }
};

struct Registration {
  std::uint64_t id;
  CallbackRelease release;
};

// Registers f in the process's registry.
Registration makeCallback(Handler f);

// Registers f for one call: its registration is released right after it
// has run (a later call of the id does nothing). Returns the id.
std::uint64_t makeOneShotCallback(Handler f);

}  // namespace qt
