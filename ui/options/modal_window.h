#pragma once
// The modal windows of the variable options: no Apply; the caller gives a
// value, a validity test and a submit function, OK is enabled exactly while
// the test accepts the edited value, and OK submits it and hides the window.

#include <functional>
#include <string_view>

#include "qt/controls.h"
#include "qt/derived_state.h"
#include "qt/pkg.h"
#include "qt/state.h"
#include "qt/window.h"

namespace ui {

// "Return" and "Enter" click OK, the close shortcut clicks Cancel.
void setupModalKeys(const qt::WindowBase& window, qt::PushButton ok, qt::PushButton cancel,
                    const qt::Pkg& pkg);

// Loads the form (without minimise and maximise buttons, no parent) with
// the keys above; the forms are application-modal, so Escape closes too.
template <class W>
qt::Window<W> CreateModalWindow(std::string_view form, const qt::Pkg& pkg) {
  qt::Window<W> w = qt::LoadWindow<W>(form, qt::WinNoMinMax, {}, pkg);
  setupModalKeys(w, w.Widgets->Ok, w.Widgets->Cancel, pkg);
  return w;
}

// The untyped part of bindModalButtons: `valid` and `submit` read the
// edited value themselves.
void bindModalButtons(const qt::WindowBase& window, qt::PushButton ok, qt::PushButton cancel,
                      const qt::State<bool>& valid, std::function<void()> submit,
                      const qt::Pkg& pkg);

template <class T>
void bindModalButtons(const qt::WindowBase& window, qt::PushButton ok, qt::PushButton cancel,
                      const qt::State<T>& edited, std::function<bool(const T&)> valid,
                      std::function<void(const T&)> submit, const qt::Pkg& pkg) {
  const qt::State<bool> accepted =
      qt::UseState1(edited, {}, pkg, [edited, valid] { return valid(edited.Val()); });
  bindModalButtons(
      window, ok, cancel, accepted, [edited, submit = std::move(submit)] { submit(edited.Val()); },
      pkg);
}

}  // namespace ui
