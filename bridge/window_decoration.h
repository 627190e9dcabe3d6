#pragma once
// Frame colours of a window. The colours live in dynamic properties of the
// window; its controller, a child installed as its event filter, hands them
// to the window manager whenever they change and whenever the native window
// is made anew (which forgets them).

#include <QObject>

class Win32DwmWindowStyleController : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* object, QEvent* event) override;
};
