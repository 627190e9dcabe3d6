#pragma once
// A per-thread cache of freed blocks of one size for tree nodes. Every update
// of a persistent tree frees a path of nodes and allocates another; the
// general allocator's own per-thread cache is too small for a whole path, so
// without this most of an update's time went to the allocator's slow path.
// A block freed on another thread than the one that made it simply joins that
// thread's cache. Under AddressSanitizer the cache is bypassed so that
// use-after-free of nodes is still caught.

#include <cstddef>
#include <new>
#include <utility>

// GCC names an AddressSanitizer build by a macro, clang only through
// __has_feature; without both, clang's fuzz build cached nodes, which hid
// their use after free and had its leak check report blocks held by caches.
#if defined(__SANITIZE_ADDRESS__)
#define CTN_NODE_POOL_BYPASSED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CTN_NODE_POOL_BYPASSED 1
#endif
#endif

namespace ctn {

template <std::size_t Size>
class NodePool {
 public:
  static void* allocate() {
#ifndef CTN_NODE_POOL_BYPASSED
    Cache& c = cache;
    if (Block* b = c.head) {
      c.head = b->next;
      --c.count;
      return b;
    }
#endif
    return ::operator new(Size);
  }

  static void deallocate(void* p) noexcept {
#ifndef CTN_NODE_POOL_BYPASSED
    Cache& c = cache;
    if (c.count < kMaxCached) {
      if (!c.armed) [[unlikely]]
        arm(c);
      c.head = new (p) Block{c.head};
      ++c.count;
      return;
    }
#endif
    ::operator delete(p);
  }

 private:
  static_assert(Size >= sizeof(void*));
  static constexpr int kMaxCached = 1 << 12;

  struct Block {
    Block* next;
  };
  // Plain data, so that reaching it costs no per-thread construction check
  // on every allocation; the reaper frees what it holds when the thread ends.
  struct Cache {
    Block* head;
    int count;
    bool armed;
  };
  struct Reaper {
    bool touched = false;
    ~Reaper() {
      Cache& c = cache;
      while (c.head) ::operator delete(std::exchange(c.head, c.head->next));
      // Nodes freed later in the thread's exit go straight to the heap.
      c.count = kMaxCached;
    }
  };

  // The first block cached on a thread registers the reaper of that thread.
  [[gnu::noinline]] static void arm(Cache& c) noexcept {
    reaper.touched = true;
    c.armed = true;
  }

  static inline thread_local constinit Cache cache{nullptr, 0, false};
  static inline thread_local Reaper reaper;
};

}  // namespace ctn
