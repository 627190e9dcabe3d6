#pragma once
// A toolkit object of the bridge (widget, window, action, the application
// object): its class, its named descendants, its properties by name, its
// signals and its native events. The toolkit owns the object; an Object is
// a plain handle, copied freely and never freeing anything. GUI thread only.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "qt/event.h"
#include "qt/pkg.h"
#include "qt/toolkit_constants.h"

namespace qt {

struct Object {
  void* ptr = nullptr;

  // The toolkit class name, as "QPushButton".
  std::string className() const;

  // The first descendant of that object name at any depth, direct children
  // first.
  std::optional<Object> findChild(std::string_view name) const;

  // A missing property reads as "", false, 0 or 0.0; setting a name the
  // class does not declare makes a dynamic property.
  std::string getPropString(std::string_view name) const;
  void setPropString(std::string_view name, std::string_view value) const;
  bool getPropBool(std::string_view name) const;
  void setPropBool(std::string_view name, bool value) const;
  int getPropInt(std::string_view name) const;
  void setPropInt(std::string_view name, int value) const;
  double getPropDouble(std::string_view name) const;
  void setPropDouble(std::string_view name, double value) const;

  // Runs the handler at every emission of the signal ("toggled(bool)"; its
  // arguments are not passed) until the scope is disposed. A signal the
  // class lacks panics "no such signal: CLASS::SIGNATURE".
  void connect(std::string_view signature, const Pkg& pkg, std::function<void()> handler) const;

  // Runs the handler for every event of the kind that reaches the object,
  // before the object sees it, until the scope is disposed. A consuming
  // listener takes the event away (a close request is refused).
  void listen(EventKind kind, bool consume, const Pkg& pkg,
              std::function<void(Event)> handler) const;

  friend bool operator==(const Object&, const Object&) = default;
};

}  // namespace qt
