#pragma once
// Keeps all but digits (and the point, when allowed) typed by key out of a
// line edit. Pasting (Ctrl+V) and input-method text are not key presses of
// a printable character and pass.

#include <QLineEdit>
#include <QObject>
#include <QPointer>

class NumKeyFilter : public QObject {
  Q_OBJECT

 public:
  NumKeyFilter(QLineEdit* lineEdit, bool allowDot) : allowDot_(allowDot), lineEdit_(lineEdit) {}

  // Null once the line edit is gone.
  QLineEdit* lineEdit() const { return lineEdit_; }

 protected:
  bool eventFilter(QObject* object, QEvent* event) override;

 private:
  bool allowDot_;
  QPointer<QLineEdit> lineEdit_;
};
