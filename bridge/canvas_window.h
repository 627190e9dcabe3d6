#pragma once
// The plain window the program paints itself. It adds nothing to QWidget
// but its class name, by which the program tells its canvases apart.

#include <QWidget>

class CanvasWindow : public QWidget {
  Q_OBJECT

 public:
  using QWidget::QWidget;
};
