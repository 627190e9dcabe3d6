#pragma once
// The plain window the program paints itself, told apart by its class
// name. As a popup (the input popup of the editors) it takes the keys typed
// without Ctrl, Alt or Meta even where the window beneath has a shortcut
// for them (Return is a new line in the worksheet), since a popup never
// becomes the active window and would otherwise lose them to it.

#include <QEvent>
#include <QKeyEvent>
#include <QWidget>

class CanvasWindow : public QWidget {
  Q_OBJECT

 public:
  using QWidget::QWidget;

 protected:
  bool event(QEvent* e) override {
    if (e->type() == QEvent::ShortcutOverride && windowType() == Qt::Popup) {
      const auto* key = static_cast<QKeyEvent*>(e);
      if (!(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
        e->accept();
        return true;
      }
    }
    return QWidget::event(e);
  }
};
