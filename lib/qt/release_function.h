#pragma once
// The release function of a disposal scope: a move-only function of no
// argument that keeps closures of up to five words inside itself. Scopes
// take one for every native object, binding and painter setting, so pushing
// such a closure must not cost an allocation; larger ones go to the heap.

#include <concepts>
#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace qt {

class ReleaseFn {
 public:
  ReleaseFn() noexcept = default;

  template <class F>
  requires(!std::same_as<std::remove_cvref_t<F>, ReleaseFn> && std::invocable<std::decay_t<F>&>)
      ReleaseFn(F&& f) {  // NOLINT: implicit by design
    using D = std::decay_t<F>;
    if constexpr (fitsInline<D>()) {
      ::new (static_cast<void*>(buf_)) D(std::forward<F>(f));
      ops_ = &inlineOps<D>;
    } else {
      ::new (static_cast<void*>(buf_)) D*(new D(std::forward<F>(f)));
      ops_ = &heapOps<D>;
    }
  }

  ReleaseFn(ReleaseFn&& o) noexcept : ops_(std::exchange(o.ops_, nullptr)) {
    if (ops_) ops_->move(o.buf_, buf_);
  }

  ReleaseFn& operator=(ReleaseFn&& o) noexcept {
    if (this != &o) {
      reset();
      ops_ = std::exchange(o.ops_, nullptr);
      if (ops_) ops_->move(o.buf_, buf_);
    }
    return *this;
  }

  ReleaseFn(const ReleaseFn&) = delete;
  ReleaseFn& operator=(const ReleaseFn&) = delete;
  ~ReleaseFn() { reset(); }

  void operator()() { ops_->call(buf_); }
  explicit operator bool() const noexcept { return ops_ != nullptr; }

 private:
  static constexpr std::size_t kInline = 5 * sizeof(void*);

  struct ops {
    void (*call)(void* self);
    void (*move)(void* from, void* to) noexcept;  // leaves `from` destroyed
    void (*destroy)(void* self) noexcept;
  };

  template <class D>
  static constexpr bool fitsInline() {
    return sizeof(D) <= kInline && alignof(D) <= alignof(void*) &&
           std::is_nothrow_move_constructible_v<D>;
  }

  template <class D>
  static constexpr ops inlineOps{[](void* self) { (*static_cast<D*>(self))(); },
                                 [](void* from, void* to) noexcept {
                                   D* f = static_cast<D*>(from);
                                   ::new (to) D(std::move(*f));
                                   f->~D();
                                 },
                                 [](void* self) noexcept { static_cast<D*>(self)->~D(); }};

  template <class D>
  static constexpr ops heapOps{
      [](void* self) { (**static_cast<D**>(self))(); },
      [](void* from, void* to) noexcept { ::new (to) D*(*static_cast<D**>(from)); },
      [](void* self) noexcept { delete *static_cast<D**>(self); }};

  void reset() noexcept {
    if (const ops* o = std::exchange(ops_, nullptr)) o->destroy(buf_);
  }

  alignas(void*) unsigned char buf_[kInline];
  const ops* ops_ = nullptr;
};

}  // namespace qt
