/*
 * Turns the desktop's quit event into a signal and overrides two hints of the Fusion style,
 * leaving all else to the base classes.
 */
#include "bridge/application.h"

#include <QDialogButtonBox>
#include <QEvent>

bool Application::event(QEvent* e) {
  if (e->type() == QEvent::Quit) {
    emit quitRequested();
    // Stopping here keeps QApplication's own handling from ending the event loop.
    return true;
  }
  return QApplication::event(e);
}

ProxyStyle::ProxyStyle() : QProxyStyle(QStringLiteral("Fusion")) {}

int ProxyStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                          QStyleHintReturn* returnData) const {
  switch (hint) {
    case SH_MenuBar_AltKeyNavigation:
      return 0;
    case SH_DialogButtonLayout:
      return QDialogButtonBox::MacLayout;
    default:
      return QProxyStyle::styleHint(hint, option, widget, returnData);
  }
}
