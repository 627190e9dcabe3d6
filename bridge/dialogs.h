#pragma once
// Message boxes shown by QtConsumeDialog.

#include <QObject>

// Makes the close button of a message box act as Escape. The toolkit would
// finish the box from QDialog's close handling, with the result 0, before
// the box records its Escape button as the one that closed it.
class MessageBoxCloseFilter : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* object, QEvent* event) override;
};
