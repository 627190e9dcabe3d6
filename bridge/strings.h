#pragma once
// String and byte-array handles: each is one heap QString or QByteArray.

#include <QByteArray>
#include <QString>
#include <utility>

#include "bridge/varnel.h"

namespace varnel {

inline QString* qString(_QtString* s) {
  return reinterpret_cast<QString*>(s);
}
inline QByteArray* qByteArray(_QtByteArray* a) {
  return reinterpret_cast<QByteArray*>(a);
}

// The text of a handle; a null handle reads as empty.
inline QString textOf(_QtString* s) {
  return s ? *qString(s) : QString();
}

// New handles, owned by the caller.
inline _QtString* newString(QString s) {
  return reinterpret_cast<_QtString*>(new QString(std::move(s)));
}
inline _QtByteArray* newByteArray(QByteArray a) {
  return reinterpret_cast<_QtByteArray*>(new QByteArray(std::move(a)));
}

// A zero-terminated UTF-8 name from the caller; null reads as empty.
inline QString utf8Text(const char* s) {
  return s ? QString::fromUtf8(s) : QString();
}

}  // namespace varnel
