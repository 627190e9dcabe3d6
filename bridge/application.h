#pragma once
// The application object and the application style. Like every toolkit
// class of the library they stay outside the library's namespace: the
// toolkit reports their names to the program (QtObjectGetClassName).

#include <QApplication>
#include <QProxyStyle>

// A quit request of the desktop (the Quit event) only emits
// quitRequested(): the program decides whether and when to call QtExit.
class Application : public QApplication {
  Q_OBJECT

 public:
  Application(int& argc, char** argv) : QApplication(argc, argv) {}

 signals:
  void quitRequested();

 protected:
  bool event(QEvent* e) override;
};

// Fusion, except that Alt alone never moves the focus to the menu bar and
// dialog buttons put the accepting one last.
class ProxyStyle : public QProxyStyle {
  Q_OBJECT

 public:
  ProxyStyle();

  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returnData) const override;
};
