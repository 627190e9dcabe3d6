/*
 * Carries calls on a toolkit object over the bridge. Property and lookup calls hold their names in
 * a TempPkg that lasts until the result has been built. Signals and events both go through
 * makeCallback: the bridge is given callbackCaller and the registration's id, and the scope gets
 * one entry that undoes first the bridge side, then the registration.
 */
#include "qt/object.h"

#include <memory>
#include <string>
#include <utility>

#include "bridge/varnel.h"
#include "qt/callback_entry.h"
#include "qt/callback_registry.h"
#include "qt/native_text.h"
#include "util/panic.h"

namespace qt {

std::string Object::className() const {
  return consumeString(QtObjectGetClassName(ptr));
}

std::optional<Object> Object::findChild(std::string_view name) const {
  TempPkg tmp;
  void* child = QtObjectFindChild(ptr, str(name, tmp));
  if (!child) return std::nullopt;
  return Object{child};
}

std::string Object::getPropString(std::string_view name) const {
  TempPkg tmp;
  return consumeString(QtObjectGetPropString(ptr, str(name, tmp)));
}

void Object::setPropString(std::string_view name, std::string_view value) const {
  TempPkg tmp;
  QtObjectSetPropString(ptr, str(name, tmp), makeString(value, tmp));
}

bool Object::getPropBool(std::string_view name) const {
  TempPkg tmp;
  return QtObjectGetPropBool(ptr, str(name, tmp)) != 0;
}

void Object::setPropBool(std::string_view name, bool value) const {
  TempPkg tmp;
  QtObjectSetPropBool(ptr, str(name, tmp), value ? 1 : 0);
}

int Object::getPropInt(std::string_view name) const {
  TempPkg tmp;
  return QtObjectGetPropInt(ptr, str(name, tmp));
}

void Object::setPropInt(std::string_view name, int value) const {
  TempPkg tmp;
  QtObjectSetPropInt(ptr, str(name, tmp), value);
}

double Object::getPropDouble(std::string_view name) const {
  TempPkg tmp;
  return QtObjectGetPropDouble(ptr, str(name, tmp));
}

void Object::setPropDouble(std::string_view name, double value) const {
  TempPkg tmp;
  QtObjectSetPropDouble(ptr, str(name, tmp), value);
}

void Object::connect(std::string_view signature, const Pkg& pkg,
                     std::function<void()> handler) const {
  requireLive(pkg);
  Registration r = makeCallback(std::move(handler));
  void* connection;
  {
    TempPkg tmp;
    connection = QtConnect(ptr, str(signature, tmp), callbackCaller, r.id);
  }
  if (!connection) {
    // No scope entry exists yet on this path, so the registration is released here by hand before
    // the panic.
    r.release();
    util::Panic("no such signal: " + className() + "::" + std::string(signature));
  }
  pkg.push([connection, release = r.release] {
    QtDeleteObjectLater(connection);  // the bridge stops calling first
    release();
  });
}

void Object::listen(EventKind kind, bool consume, const Pkg& pkg,
                    std::function<void(Event)> handler) const {
  requireLive(pkg);
  // The handler needs the listener's pointer, which exists only once QtListen returns, yet
  // QtListen needs the handler's id. The shared slot breaks this circle: it starts null and is
  // filled right after.
  auto listener = std::make_shared<_QtEventListener*>(nullptr);
  Registration r = makeCallback(
      [listener, handler = std::move(handler)] { handler(Event{QtGetCurrentEvent(*listener)}); });
  *listener = QtListen(ptr, kind, consume ? 1 : 0, callbackCaller, r.id);
  // The raw object pointer is copied in, so the release does not depend on this handle, which may
  // be a temporary.
  pkg.push([object = ptr, l = *listener, release = r.release] {
    QtUnlisten(object, l);  // the bridge stops calling first
    release();
  });
}

}  // namespace qt
