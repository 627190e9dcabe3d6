#include "bridge/popup_field_escape.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QObject>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace varnel {

namespace {

constexpr char kWatched[] = "varnel_field_escape";

bool isTextField(const QWidget* w) {
  if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
      qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w)) {
    return true;
  }
  const auto* box = qobject_cast<const QComboBox*>(w);
  return box && box->isEditable();
}

// The text field of the popup that holds the focus (the focus may sit on a
// part of it, as a spin box's line edit), or null.
QWidget* focusedField(QWidget* popup) {
  QWidget* focus = popup->focusWidget();
  for (QWidget* w = focus; w && w != popup; w = w->parentWidget()) {
    if (isTextField(w)) return focus;
  }
  return nullptr;
}

// A key that a field left alone travels up to its window; Escape is then
// taken before the popup closes on it.
class FieldEscapeFilter : public QObject {
 public:
  explicit FieldEscapeFilter(QWidget* popup) : QObject(popup) { popup->installEventFilter(this); }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    if (key->key() != Qt::Key_Escape || modifiers != Qt::NoModifier) return false;
    auto* popup = qobject_cast<QWidget*>(watched);
    QWidget* field = popup ? focusedField(popup) : nullptr;
    if (!field) return false;
    field->clearFocus();
    event->accept();
    return true;
  }
};

}  // namespace

void EndFieldEditingOnEscape(QWidget* popup) {
  if (!popup || popup->property(kWatched).toBool()) return;
  popup->setProperty(kWatched, true);
  new FieldEscapeFilter(popup);
}

}  // namespace varnel
