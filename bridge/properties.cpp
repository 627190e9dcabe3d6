// Declared and dynamic properties, variants, child lookup, class names and
// deferred deletion of toolkit objects.

#include <QVariant>

#include "bridge/objects.h"
#include "bridge/strings.h"

using namespace varnel;

namespace {

// A null object or name gives the same invalid variant as a property that does not exist, so the
// getters below need no checks and fall back to 0 or empty text.
QVariant property(void* object, const char* name) {
  return object && name ? objectOf(object)->property(name) : QVariant();
}

// 1 when `name` is a declared property that took the value; a name that is
// not declared becomes a dynamic property, and the answer is 0.
int setProperty(void* object, const char* name, const QVariant& value) {
  return object && name ? objectOf(object)->setProperty(name, value) : 0;
}

QVariant* qVariant(QtVariant* v) {
  return reinterpret_cast<QVariant*>(v);
}
// The variant lives on the heap and belongs to whoever holds the handle, until QtDeleteVariant.
QtVariant* newVariant(QVariant v) {
  return reinterpret_cast<QtVariant*>(new QVariant(std::move(v)));
}

}  // namespace

// Text converts too: empty, "0" and "false" read as 0, any other text, even "no", as 1.
int QtObjectGetPropBool(void* object, const char* name) noexcept {
  return property(object, name).toBool();
}

// A 0 may be the stored value or a failed conversion, as of the text "12px".
int QtObjectGetPropInt(void* object, const char* name) noexcept {
  bool ok = false;
  const int value = property(object, name).toInt(&ok);
  return ok ? value : 0;
}

double QtObjectGetPropDouble(void* object, const char* name) noexcept {
  bool ok = false;
  const double value = property(object, name).toDouble(&ok);
  return ok ? value : 0.0;
}

_QtString* QtObjectGetPropString(void* object, const char* name) noexcept {
  return newString(property(object, name).toString());
}

// Stored as a bool, not an int: 2 reads back as 1.
int QtObjectSetPropBool(void* object, const char* name, int value) noexcept {
  return setProperty(object, name, QVariant(value != 0));
}

int QtObjectSetPropInt(void* object, const char* name, int value) noexcept {
  return setProperty(object, name, QVariant(value));
}

int QtObjectSetPropDouble(void* object, const char* name, double value) noexcept {
  return setProperty(object, name, QVariant(value));
}

// Null text leaves the property untouched; empty text is stored.
int QtObjectSetPropString(void* object, const char* name, _QtString* text) noexcept {
  return text ? setProperty(object, name, QVariant(*qString(text))) : 0;
}

QtVariant* QtCreateVariantInt(int value) noexcept {
  return newVariant(QVariant(value));
}

QtVariant* QtCreateVariantDouble(double value) noexcept {
  return newVariant(QVariant(value));
}

QtVariant* QtCreateVariantString(_QtString* text) noexcept {
  return newVariant(QVariant(textOf(text)));
}

// The handle itself is not null, and must be deleted like the others.
QtVariant* QtCreateVariantInvalid() noexcept {
  return newVariant(QVariant());
}

void QtDeleteVariant(QtVariant* variant) noexcept {
  delete qVariant(variant);
}

void* QtObjectFindChild(void* object, const char* name) noexcept {
  if (!object || !name) return nullptr;
  // Direct children first, then each child's subtree, as the toolkit orders them.
  return handleOf(objectOf(object)->findChild<QObject*>(QString::fromUtf8(name)));
}

// The nearest class declared with Q_OBJECT: a QObject subclass without the macro answers
// "QObject".
_QtString* QtObjectGetClassName(void* object) noexcept {
  return newString(object ? QString::fromUtf8(objectOf(object)->metaObject()->className())
                          : QString());
}

// The object lives on until its thread's event loop handles the deletion, so handlers still
// running on it can finish; a repeated call before then adds nothing.
void QtDeleteObjectLater(void* object) noexcept {
  if (object) objectOf(object)->deleteLater();
}
