// Showing dialogs without blocking, their results, and message boxes.

#include "bridge/dialogs.h"

#include <QAccessible>
#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include "bridge/objects.h"
#include "bridge/strings.h"
#include "bridge/varnel.h"

using namespace varnel;

namespace {

// The button that Escape presses, found as the toolkit finds it for a box
// with no explicit Escape button: Cancel, else the one rejecting button.
QAbstractButton* escapeButtonOf(QMessageBox* box) {
  if (QAbstractButton* cancel = box->button(QMessageBox::Cancel)) return cancel;
  QAbstractButton* rejecting = nullptr;
  for (QAbstractButton* b : box->buttons()) {
    if (box->buttonRole(b) != QMessageBox::RejectRole) continue;
    if (rejecting) return nullptr;  // two: Escape presses neither
    rejecting = b;
  }
  return rejecting;
}

bool hasRejectingButton(QMessageBox* box) {
  for (QAbstractButton* b : box->buttons()) {
    if (box->buttonRole(b) == QMessageBox::RejectRole) return true;
  }
  return false;
}

// Before show(): the box picks its Escape button when it is shown.
void prepare(QMessageBox* box) {
  if (!hasRejectingButton(box)) {
    // Escape and the close button always finish the box, with Cancel.
    box->addButton(QMessageBox::Cancel)->hide();
  }
  box->installEventFilter(new MessageBoxCloseFilter(box));
}

// After show(): a screen reader starts at the message, others at the
// default button.
void focusFirst(QMessageBox* box) {
  if (QAccessible::isActive()) {
    for (QLabel* label : box->findChildren<QLabel*>()) {
      if (!label->text().isEmpty()) {
        label->setFocus(Qt::OtherFocusReason);
        return;
      }
    }
  }
  if (QPushButton* b = box->defaultButton()) b->setFocus(Qt::OtherFocusReason);
}

}  // namespace

bool MessageBoxCloseFilter::eventFilter(QObject* object, QEvent* event) {
  if (event->type() != QEvent::Close) return false;
  auto* box = qobject_cast<QMessageBox*>(object);
  QAbstractButton* escape = box ? escapeButtonOf(box) : nullptr;
  // Without an Escape button the toolkit keeps the box open, as here.
  if (escape) escape->click();
  event->ignore();
  return true;
}

void* QtCreateMsgBox(int icon, int buttons, _QtString* title, _QtString* text) noexcept {
  auto* box = new QMessageBox(static_cast<QMessageBox::Icon>(icon), textOf(title), textOf(text),
                              QMessageBox::StandardButtons(buttons), nullptr);
  box->setWindowModality(Qt::ApplicationModal);
  // So that a screen reader's user can reach the texts.
  for (QLabel* label : box->findChildren<QLabel*>()) label->setFocusPolicy(Qt::StrongFocus);
  return handleOf(box);
}

void QtMsgBoxSetDefaultButton(void* box, int button) noexcept {
  auto* b = objectAs<QMessageBox>(box, "QtMsgBoxSetDefaultButton");
  if (!b) return;
  auto* pushButton =
      qobject_cast<QPushButton*>(b->button(static_cast<QMessageBox::StandardButton>(button)));
  if (pushButton) b->setDefaultButton(pushButton);
}

void QtConsumeDialog(void* dialog, callback_t callback, uint64_t payload) noexcept {
  auto* d = objectAs<QDialog>(dialog, "QtConsumeDialog");
  if (!d) return;
  // The dialog is the context: the handler goes with it. Its results stay
  // readable in the callback; it is deleted once the loop is back, before
  // anything the callback posts runs.
  QObject::connect(
      d, &QDialog::finished, d,
      [d, callback, payload](int) {
        d->deleteLater();
        if (callback) callback(payload);
      },
      Qt::DirectConnection);
  auto* box = qobject_cast<QMessageBox*>(d);
  if (box) prepare(box);
  d->show();
  if (box) focusFirst(box);
}

// QtMsgBoxGetResultButton is this function under a second name.
int QtDialogGetResult(void* dialog) noexcept {
  auto* d = objectAs<QDialog>(dialog, "QtDialogGetResult");
  return d ? d->result() : 0;
}

int QtDialogGetResultBoolean(void* dialog) noexcept {
  auto* d = objectAs<QDialog>(dialog, "QtDialogGetResultBoolean");
  return d && d->result() == QDialog::Accepted;
}
