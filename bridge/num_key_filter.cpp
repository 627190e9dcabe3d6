// The digit filter of line edits.

#include "bridge/num_key_filter.h"

#include <QKeyEvent>

#include "bridge/objects.h"
#include "bridge/varnel.h"

namespace {

// Whether a key with these modifiers and this text may reach the line edit.
bool passes(Qt::KeyboardModifiers modifiers, const QString& text, bool allowDot) {
  // The keypad and group-switch bits say where a key is, not what it does:
  // keypad keys are judged by their text like the others.
  modifiers &= ~(Qt::KeypadModifier | Qt::GroupSwitchModifier);
  if (modifiers != Qt::NoModifier && modifiers != Qt::ShiftModifier) return true;
  if (text.isEmpty()) return true;
  if (text.size() > 1) return false;
  const QChar c = text.front();
  if (!c.isPrint()) return true;  // Backspace, Delete, Return, Tab, Escape
  if (c == QLatin1Char('.')) return allowDot;
  // ASCII only: QChar::isDigit would let fullwidth and other scripts'
  // digits in.
  return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

}  // namespace

bool NumKeyFilter::eventFilter(QObject* /*object*/, QEvent* event) {
  if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  return !passes(key->modifiers(), key->text(), allowDot_);
}

using namespace varnel;

void* QtLineEditAddNumKeyFilter(void* lineEdit, int allowDot) noexcept {
  auto* edit = objectAs<QLineEdit>(lineEdit, "QtLineEditAddNumKeyFilter");
  if (!edit) return nullptr;
  auto* filter = new NumKeyFilter(edit, allowDot != 0);
  edit->installEventFilter(filter);
  return handleOf(filter);
}

// The line edit may be gone already (deleted with its window): only the
// filter's own guarded pointer is trusted.
void QtLineEditRemoveNumKeyFilter(void* /*lineEdit*/, void* filter) noexcept {
  auto* f = objectAs<NumKeyFilter>(filter, "QtLineEditRemoveNumKeyFilter");
  if (!f) return;
  if (QLineEdit* edit = f->lineEdit()) edit->removeEventFilter(f);
  f->deleteLater();
}
