#include "bridge/testing/dialogs.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>
#include <algorithm>

namespace varnel_testing {

namespace {

QMessageBox* boxOf(void* box) {
  return qobject_cast<QMessageBox*>(static_cast<QObject*>(box));
}

}  // namespace

std::vector<BoxButton> messageBoxButtons(void* box) {
  std::vector<BoxButton> buttons;
  QMessageBox* b = boxOf(box);
  for (QAbstractButton* button : b->buttons()) {
    buttons.push_back({static_cast<int>(b->standardButton(button)), button->isVisible()});
  }
  std::sort(buttons.begin(), buttons.end(),
            [](const BoxButton& x, const BoxButton& y) { return x.button < y.button; });
  return buttons;
}

void* defaultButton(void* box) {
  return static_cast<QObject*>(boxOf(box)->defaultButton());
}

}  // namespace varnel_testing
