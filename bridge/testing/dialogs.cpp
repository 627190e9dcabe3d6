/*
 * Lets tests find, inspect and operate open dialogs as a user would. Waiting runs the event loop
 * until a modal widget appears; its handle then goes to the functions that list or press buttons,
 * type a file name, or close the dialog.
 */
#include "bridge/testing/dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <algorithm>

#include "bridge/testing/loop.h"

namespace varnel_testing {

namespace {

// A handle holds a QObject address, so the cast from void must go through QObject before the class
// is checked.
QMessageBox* boxOf(void* box) {
  return qobject_cast<QMessageBox*>(static_cast<QObject*>(box));
}

QDialog* dialogOf(void* dialog) {
  return qobject_cast<QDialog*>(static_cast<QObject*>(dialog));
}

}  // namespace

std::vector<BoxButton> messageBoxButtons(void* box) {
  std::vector<BoxButton> buttons;
  QMessageBox* b = boxOf(box);
  for (QAbstractButton* button : b->buttons()) {
    buttons.push_back({static_cast<int>(b->standardButton(button)), button->isVisible()});
  }
  // Sorted by button value, so the result does not depend on the order in which the box lists its
  // buttons.
  std::sort(buttons.begin(), buttons.end(),
            [](const BoxButton& x, const BoxButton& y) { return x.button < y.button; });
  return buttons;
}

void* defaultButton(void* box) {
  return static_cast<QObject*>(boxOf(box)->defaultButton());
}

void* activeModalWidget() {
  return static_cast<QObject*>(QApplication::activeModalWidget());
}

// Null when the time runs out with no modal widget shown.
void* waitForModalWidget(int timeoutMs) {
  runLoopUntil([] { return QApplication::activeModalWidget() != nullptr; }, timeoutMs);
  return activeModalWidget();
}

int hidePopupsAndModals() {
  int hidden = 0;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w->isVisible() && (w->windowType() == Qt::Popup || w->isModal())) {
      w->hide();
      ++hidden;
    }
  }
  // Lets the events that hiding has queued run before the caller goes on.
  processPendingEvents();
  return hidden;
}

bool pressMessageBoxButton(void* box, int button) {
  // The box gives null for a standard button it does not have.
  QAbstractButton* b = boxOf(box)->button(static_cast<QMessageBox::StandardButton>(button));
  if (!b) return false;
  b->click();
  return true;
}

bool enterFileName(void* dialog, const std::string& name) {
  auto* edit = dialogOf(dialog)->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  auto* buttons = dialogOf(dialog)->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
  if (!edit || !buttons) return false;
  edit->clear();
  edit->insert(QString::fromStdString(name));  // as typed: textEdited too
  // Open or Save, whichever the dialog shows.
  QPushButton* accept = buttons->button(QDialogButtonBox::Open);
  // The button box holds only the one that fits the dialog's accept mode.
  if (!accept) accept = buttons->button(QDialogButtonBox::Save);
  if (!accept) return false;
  accept->click();
  return true;
}

// Called through QDialog, where accept is public; an override such as QFileDialog's still runs.
void acceptDialog(void* dialog) {
  dialogOf(dialog)->accept();
}

void rejectDialog(void* dialog) {
  dialogOf(dialog)->reject();
}

}  // namespace varnel_testing
