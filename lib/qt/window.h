#pragma once
// Top-level windows with a record of their named widgets: loaded from a
// form description (a Qt Designer form of our own), or a main window or a
// bare popup built in code. A window is made hidden and deleted, on the
// event loop, with the scope it was made with; hiding or closing it only
// hides it. Copies of a Window denote one native window, which holds the
// title, the unapplied-changes mark and the visibility. GUI thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "qt/pkg.h"
#include "qt/shortcut.h"
#include "qt/widget.h"
#include "qt/widget_record.h"
#include "util/panic.h"

namespace qt {

// Window options; each maker takes those it knows and ignores the rest.
using WindowFlags = std::uint8_t;
// A popup window (LoadWindow).
inline constexpr WindowFlags WinPopup = 0x01;
// A status bar, a tool bar, a menu bar (CreateMainWindow).
inline constexpr WindowFlags WinStatusBar = 0x02;
inline constexpr WindowFlags WinToolBar = 0x04;
inline constexpr WindowFlags WinMenuBar = 0x08;
// No minimise and maximise buttons on the frame (LoadWindow).
inline constexpr WindowFlags WinNoMinMax = 0x10;
// Application-modal (CreateMainWindow).
inline constexpr WindowFlags WinModal = 0x80;

// The record of a window without named widgets.
struct NoWidgets {};
ZENTRIVO_WIDGET_RECORD(NoWidgets)

// What every window does, whatever its record. Handlers run until the scope
// given to the method is disposed.
struct WindowBase : Widget {
  WindowBase() = default;
  explicit WindowBase(Widget w) : Widget(w) {}

  std::string Title() const;
  void SetTitle(std::string_view title) const;
  // The unapplied-changes mark; false until set. Showing it in the title
  // is the caller's business.
  bool IsDirty() const;
  void SetDirty(bool dirty) const;
  bool IsActive() const;
  void Activate() const;
  // Shows a hidden window; raises and activates a visible one.
  void Display() const;
  // The same for a dialog of the owner's window: a hidden one opens centred
  // on that window, inside the screen.
  void DisplayOver(const Widget& owner) const;
  // A close request, as from the frame's button.
  void Close() const;

  // Key sequences acting while this window is active (see onShortcut).
  void OnShortcut(std::string_view keys, ShortcutOptions options, const Pkg& pkg,
                  std::function<void()> handler) const;
  // Return and the keypad's Enter.
  void OnEnterKey(const Pkg& pkg, std::function<void()> handler) const;
  // Ctrl+W, and Escape too when the window is modal at this call.
  void OnCloseShortcut(const Pkg& pkg, std::function<void()> handler) const;
  // After every hide.
  void OnHide(const Pkg& pkg, std::function<void()> handler) const;
  // Every close request is refused (the window stays) and the handler runs
  // instead.
  void OnClose(const Pkg& pkg, std::function<void()> handler) const;
};

template <class T>
struct Window : WindowBase {
  Window() = default;
  Window(Widget w, std::shared_ptr<T> widgets) : WindowBase(w), Widgets(std::move(widgets)) {}

  // Null for a window without a record (a popup, the window of a widget).
  std::shared_ptr<T> Widgets;
};

// Builds the form's widget tree as a hidden top-level window (flags
// WinPopup and WinNoMinMax) and registers its deletion in the scope; a
// text the loader cannot build panics "failed to load ui xml".
Widget loadWindowWidget(std::string_view form, WindowFlags flags, Widget parent, const Pkg& pkg);

// The window of a form with every field of its record bound (see
// widget_record.h); a field that does not bind panics with the error's
// text, so no partly filled record is ever seen.
template <class T>
qt::Window<T> LoadWindow(std::string_view form, WindowFlags flags, Widget parent, const Pkg& pkg) {
  const Widget window = loadWindowWidget(form, flags, parent, pkg);
  auto widgets = std::make_shared<T>();
  if (util::Err err = reflectAssignChildren(window, *widgets)) util::Panic(err->Error());
  return qt::Window<T>(window, std::move(widgets));
}

// A bare popup window of that size, without a record.
qt::Window<NoWidgets> CreatePopupWindow(double width, double height, Widget parent, const Pkg& pkg);

}  // namespace qt
