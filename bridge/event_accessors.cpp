// Reading the event being delivered to a listener. Each accessor writes its
// outputs only for an event of the class it reads.

#include <QApplication>
#include <QDynamicPropertyChangeEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include "bridge/event_listener.h"
#include "bridge/strings.h"

using namespace varnel;

namespace {

template <class E>
E* eventAs(_QtEvent* event) {
  return event ? dynamic_cast<E*>(qEvent(event)) : nullptr;
}

template <class T>
void put(T* out, T value) {
  if (out) *out = value;
}

// For the keys A to Z: the typed letter when the text is one (whatever case
// Caps Lock gave it), else the key's letter in the case Shift asks for; so a
// control chord (Ctrl+C types "\x03") still tells its letter. The low byte
// of the first code unit is what counts.
char keyLetter(const QKeyEvent& e) {
  const int key = e.key();
  if (key < Qt::Key_A || key > Qt::Key_Z) return 0;
  if (!e.text().isEmpty()) {
    const char c = static_cast<char>(e.text().at(0).unicode() & 0xFF);
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return c;
  }
  const bool shift = e.modifiers() & Qt::ShiftModifier;
  return static_cast<char>(shift ? key : key + 32);
}

}  // namespace

void QtKeyEvent_Get_Key_Modifiers_Repeat_Letter(_QtEvent* event, int* key, int* modifiers,
                                                int* repeat, char* letter) noexcept {
  const auto* e = eventAs<QKeyEvent>(event);
  if (!e) return;
  put(key, e->key());
  put(modifiers, static_cast<int>(e->modifiers()));
  put(repeat, static_cast<int>(e->isAutoRepeat()));
  put(letter, keyLetter(*e));
}

void QtMouseEvent_Get_Button_Position(_QtEvent* event, int* button, int* x, int* y) noexcept {
  const auto* e = eventAs<QMouseEvent>(event);
  if (!e) return;
  put(button, static_cast<int>(e->button()));
  put(x, e->pos().x());
  put(y, e->pos().y());
}

void QtMouseEvent_Get_Position(_QtEvent* event, int* x, int* y) noexcept {
  QtMouseEvent_Get_Button_Position(event, nullptr, x, y);
}

// Pixels: eighths of a degree × lines per notch / 6, toward zero (a notch of
// 120 at 3 lines is 60); Shift alone turns a vertical wheel sideways.
void QtWheelEvent_Get_DeltaX_DeltaY(_QtEvent* event, int* dx, int* dy) noexcept {
  const auto* e = eventAs<QWheelEvent>(event);
  if (!e) return;
  const int lines = QApplication::wheelScrollLines();
  int x = e->angleDelta().x() * lines / 6;
  int y = e->angleDelta().y() * lines / 6;
  if (e->modifiers() == Qt::ShiftModifier) std::swap(x, y);
  put(dx, x);
  put(dy, y);
}

_QtString* QtDynamicPropertyChangeEvent_GetPropertyName(_QtEvent* event) noexcept {
  const auto* e = eventAs<QDynamicPropertyChangeEvent>(event);
  return newString(e ? QString::fromUtf8(e->propertyName()) : QString());
}
