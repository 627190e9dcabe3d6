/*
 * Carries out the window operations on the native window and builds windows from a form or as a
 * bare popup. The title and the unapplied-changes mark live in native properties, so copies of a
 * handle agree. Both makers check the scope, create the window, then push its deletion there
 * before setting it up further. Event and shortcut handlers are registered with the scope passed
 * to each call.
 */
#include "qt/window.h"

#include <utility>

#include "bridge/varnel.h"
#include "qt/native_text.h"
#include "qt/popup_window.h"
#include "qt/round.h"
#include "qt/toolkit_constants.h"
#include "util/executable.h"

namespace qt {

std::string WindowBase::Title() const {
  return getPropString("windowTitle");
}

void WindowBase::SetTitle(std::string_view title) const {
  setPropString("windowTitle", title);
}

bool WindowBase::IsDirty() const {
  return getPropBool("varnel_dirty");
}

void WindowBase::SetDirty(bool dirty) const {
  setPropBool("varnel_dirty", dirty);
}

bool WindowBase::IsActive() const {
  return QtWidgetIsActiveWindow(ptr) != 0;
}

void WindowBase::Activate() const {
  QtWidgetActivateWindow(ptr);
}

void WindowBase::Display() const {
  if (!getPropBool("visible")) {
    Show();
    return;
  }
  Raise();
  Activate();
}

void WindowBase::DisplayOver(const Widget& owner) const {
  if (!getPropBool("visible")) {
    QtWidgetShowOver(ptr, owner.ptr);
    return;
  }
  Raise();
  Activate();
}

void WindowBase::Close() const {
  QtWidgetClose(ptr);
}

void WindowBase::OnShortcut(std::string_view keys, ShortcutOptions options, const Pkg& pkg,
                            std::function<void()> handler) const {
  onShortcut(*this, WindowShortcut(), keys, options, pkg, std::move(handler));
}

void WindowBase::OnEnterKey(const Pkg& pkg, std::function<void()> handler) const {
  OnShortcut("Return Enter", 0, pkg, std::move(handler));
}

void WindowBase::OnCloseShortcut(const Pkg& pkg, std::function<void()> handler) const {
  // Copies the handler because the next line moves it; in the other order Escape would get an
  // empty function.
  if (getPropBool("modal")) OnShortcut("Escape", 0, pkg, handler);
  OnShortcut("Ctrl+W", 0, pkg, std::move(handler));
}

void WindowBase::OnHide(const Pkg& pkg, std::function<void()> handler) const {
  listen(hideEvent(), false, pkg, [handler = std::move(handler)](Event) { handler(); });
}

void WindowBase::OnClose(const Pkg& pkg, std::function<void()> handler) const {
  // The true keeps the event from the window, so it stays open unless the handler hides it itself.
  listen(closeEvent(), true, pkg, [handler = std::move(handler)](Event) { handler(); });
}

Widget loadWindowWidget(std::string_view form, WindowFlags flags, Widget parent, const Pkg& pkg) {
  // Comes before the load so that a refused scope leaves no native window behind.
  requireLive(pkg);
  TempPkg tmp;
  void* window = QtLoadWidget(str(form, tmp), str(util::ExecutableDir(), tmp), parent.ptr);
  if (!window) util::Panic("failed to load ui xml");
  // Pushed before the remaining steps, so the window already belongs to the scope if LoadWindow
  // panics later over a field.
  pushObjectDeletion(window, pkg);
  QtEnsureWindowWidget(window);
  // Options are single bits tested one by one: 0x11 asks for a popup without minimise and maximise
  // buttons.
  if (flags & WinPopup) {
    QtWidgetSetWindowPopup(window);
    Object{window}.setPropBool(kPopupProperty, true);
  }
  if (flags & WinNoMinMax) QtWidgetDisableWindowMinMaxButtons(window);
  return Widget(Object{window});
}

qt::Window<NoWidgets> CreatePopupWindow(double width, double height, Widget parent,
                                        const Pkg& pkg) {
  requireLive(pkg);
  void* window = QtCreatePopupWindow(Round(width), Round(height), parent.ptr);
  pushObjectDeletion(window, pkg);
  Object{window}.setPropBool(kPopupProperty, true);
  return {Widget(Object{window}), nullptr};
}

qt::Window<NoWidgets> Widget::Window() const {
  void* window = QtWidgetGetWindow(ptr);
  if (!window) util::Panic("invalid operation");
  return {Widget(Object{window}), nullptr};
}

}  // namespace qt
