#pragma once
// Toolkit objects cross the interface as void *: always the address of the
// object's QObject part, whatever its class, so that any of them converts
// back without knowing the class first.
//
// The library's own toolkit classes (Application, CanvasWindow, ...) stay in
// the global namespace: the program reads their class names.

#include <QObject>

namespace varnel {

inline void* handleOf(QObject* object) {
  return object;
}
inline QObject* objectOf(void* handle) {
  return static_cast<QObject*>(handle);
}

// Warns on standard error that `function` was given an object of another
// class than it needs.
void warnWrongClass(const char* function, const QObject* object, const char* wanted);

// The object as a T, or null: null for a null handle, and null with a warning
// for an object of another class.
template <class T>
T* objectAs(void* handle, const char* function) {
  if (!handle) return nullptr;
  QObject* object = objectOf(handle);
  T* t = qobject_cast<T*>(object);
  if (!t) warnWrongClass(function, object, T::staticMetaObject.className());
  return t;
}

}  // namespace varnel
