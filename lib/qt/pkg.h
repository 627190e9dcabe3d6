#pragma once
// Disposal scopes. A Pkg collects the release functions of everything made
// for one purpose (native objects, connections, listeners, subscriptions,
// restored settings, child scopes) and runs them, last first, when it is
// disposed. Copies share one scope, so a Pkg is passed by value; it is
// usually the last argument before a handler. A disposed scope is never
// used again: pushing onto it panics "use of disposed pkg".
//
// A closure that holds its own scope is a cycle that only disposal breaks:
// every scope made must be disposed. Scopes belong to the GUI thread.

#include <cstddef>
#include <memory>
#include <vector>

#include "qt/release_function.h"

namespace qt {

struct pkgImpl;
struct CreatedPkg;

class Pkg {
 public:
  // No scope: pushing onto it panics as onto a disposed one.
  Pkg() = default;

  // Adds a release function. While the scope is being disposed the function
  // still gets in, and runs next.
  void push(ReleaseFn f) const;

  // Runs the release functions, newest first, each exactly once (also those
  // pushed meanwhile, and when a release function disposes this scope
  // again), then marks the scope disposed. Later calls do nothing.
  void dispose() const;

  bool isDisposed() const;
  // The release functions still to run.
  std::size_t size() const;

  bool operator==(const Pkg&) const = default;

 private:
  friend CreatedPkg CreatePkg();
  explicit Pkg(std::shared_ptr<pkgImpl> impl) : pkgImpl_(std::move(impl)) {}

  std::shared_ptr<pkgImpl> pkgImpl_;
};

// The dispose function of a scope, as a value.
struct PkgDispose {
  Pkg pkg;
  void operator()() const { pkg.dispose(); }
};

struct CreatedPkg {
  Pkg pkg;
  PkgDispose dispose;
};

CreatedPkg CreatePkg();

// A scope disposed at the latest with its parent (its dispose function is
// pushed there), or earlier by its own dispose function.
CreatedPkg CreateSubpkg(const Pkg& parent);

// A scope for the native texts of one bridge call: disposed when it goes
// out of scope, also when the call panics.
class TempPkg {
 public:
  TempPkg() : created_(CreatePkg()) {}
  ~TempPkg() { created_.dispose(); }
  TempPkg(const TempPkg&) = delete;
  TempPkg& operator=(const TempPkg&) = delete;

  operator const Pkg&() const { return created_.pkg; }  // NOLINT: used as a Pkg

 private:
  CreatedPkg created_;
};

// Pushes the deferred deletion of a toolkit object.
void pushObjectDeletion(void* object, const Pkg& pkg);

// Panics "use of disposed pkg" unless the scope is live: called before a
// bridge object is made for the scope, which would otherwise outlive
// everything.
void requireLive(const Pkg& pkg);

}  // namespace qt
