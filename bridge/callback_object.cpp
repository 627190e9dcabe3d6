// Signals of toolkit objects, connected to the program.

#include "bridge/callback_object.h"

#include <QMetaMethod>
#include <memory>

#include "bridge/objects.h"

using namespace varnel;

void* QtConnect(void* object, const char* signature, callback_t callback,
                uint64_t payload) noexcept {
  if (!object || !signature || !callback) return nullptr;
  QObject* sender = objectOf(object);
  // indexOfSignal compares exact text, so "textChanged( const QString & )" must first become
  // "textChanged(QString)".
  const QByteArray normal = QMetaObject::normalizedSignature(signature);
  const int index = sender->metaObject()->indexOfSignal(normal.constData());
  if (index < 0) return nullptr;
  // Held by a unique_ptr so that a failed connect deletes the receiver.
  auto receiver = std::make_unique<CallbackObject>(callback, payload);
  const QMetaObject* meta = receiver->metaObject();
  const QMetaMethod slot = meta->method(meta->indexOfSlot("Slot()"));
  if (!QObject::connect(sender, sender->metaObject()->method(index), receiver.get(), slot)) {
    return nullptr;
  }
  // The receiver has no parent, so it stays until deleted through this handle or otherwise; its
  // deletion ends the connection.
  return handleOf(receiver.release());
}
