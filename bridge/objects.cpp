/*
 * Prints the warning objectAs gives when a handle's object is not of the wanted class.
 */
#include "bridge/objects.h"

#include <QMetaObject>
#include <QtGlobal>

namespace varnel {

void warnWrongClass(const char* function, const QObject* object, const char* wanted) {
  qWarning("varnel: %s: a %s is not a %s", function, object->metaObject()->className(), wanted);
}

}  // namespace varnel
