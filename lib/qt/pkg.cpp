#include "qt/pkg.h"

#include <cstdint>
#include <utility>

#include "bridge/varnel.h"
#include "util/panic.h"

namespace qt {

struct pkgImpl {
  enum class phase : std::uint8_t { live, disposing, disposed };

  // In push order; the tail runs first.
  std::vector<ReleaseFn> items;
  phase state = phase::live;
};

void Pkg::push(ReleaseFn f) const {
  if (!pkgImpl_ || pkgImpl_->state == pkgImpl::phase::disposed) util::Panic("use of disposed pkg");
  pkgImpl_->items.push_back(std::move(f));
}

void Pkg::dispose() const {
  // Held here: a release function may destroy the last other reference,
  // this very Pkg included.
  std::shared_ptr<pkgImpl> s = pkgImpl_;
  if (!s || s->state == pkgImpl::phase::disposed) return;
  // Entries leave the list before they run, so that a nested dispose or a
  // late push never sees one twice; a nested dispose simply carries on
  // with what is left.
  s->state = pkgImpl::phase::disposing;
  while (!s->items.empty()) {
    ReleaseFn f = std::move(s->items.back());
    s->items.pop_back();
    f();
  }
  s->state = pkgImpl::phase::disposed;
  std::vector<ReleaseFn>().swap(s->items);  // the storage too: a disposed scope may be kept long
}

bool Pkg::isDisposed() const {
  return !pkgImpl_ || pkgImpl_->state == pkgImpl::phase::disposed;
}

std::size_t Pkg::size() const {
  return pkgImpl_ ? pkgImpl_->items.size() : 0;
}

CreatedPkg CreatePkg() {
  auto impl = std::make_shared<pkgImpl>();
  impl->items.reserve(8);  // most scopes hold a handful of entries
  Pkg pkg(std::move(impl));
  return {pkg, PkgDispose{pkg}};
}

CreatedPkg CreateSubpkg(const Pkg& parent) {
  requireLive(parent);
  CreatedPkg child = CreatePkg();
  parent.push(child.dispose);
  return child;
}

void pushObjectDeletion(void* object, const Pkg& pkg) {
  pkg.push([object] { QtDeleteObjectLater(object); });
}

void requireLive(const Pkg& pkg) {
  if (pkg.isDisposed()) util::Panic("use of disposed pkg");
}

}  // namespace qt
