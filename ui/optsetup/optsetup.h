#pragma once
// The OK/Cancel/Apply binding of an option window. The rest of the program
// observes a committed State; the window's widgets change an edited copy,
// and only Apply and OK copy it into the committed State. Every hide of the
// window, by any means, throws the edited copy away and builds it again
// from the committed value, so the window always opens showing that value.
// While the edited copy has unapplied changes (any finished transaction of
// it counts, whether or not the value differs) the title starts with "* ",
// Apply is enabled and the window's dirty mark is set.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "qt/controls.h"
#include "qt/pkg.h"
#include "qt/state.h"
#include "qt/window.h"

namespace ui {

// What an option window offers the binding.
struct OptWindow {
  qt::WindowBase Window;
  qt::PushButton Ok, Cancel, Apply;
  // The title as the form gives it.
  std::string RawTitle;
};

// An option window whose widget record W has the push buttons Ok, Cancel
// and Apply.
template <class W>
struct OptionWindow {
  qt::Window<W> Window;
  std::string RawTitle;

  OptWindow opt() const {
    return {Window, Window.Widgets->Ok, Window.Widgets->Cancel, Window.Widgets->Apply, RawTitle};
  }
};

// After loading: "Return" and "Enter" click OK, the close shortcut clicks
// Cancel, and the form's title is kept as the raw title.
std::string setupOptWindow(const OptWindow& w, const qt::Pkg& pkg);

// Loads the form (without minimise and maximise buttons, no parent) and
// makes it an option window.
template <class W>
OptionWindow<W> CreateOptionWindow(std::string_view form, const qt::Pkg& pkg) {
  OptionWindow<W> out{qt::LoadWindow<W>(form, qt::WinNoMinMax, {}, pkg), {}};
  out.RawTitle = setupOptWindow(out.opt(), pkg);
  return out;
}

namespace detail {

// One rebinding's type-independent part: the dirty flag and what follows
// it, the buttons. `edited` is the edited copy's node; `commit` copies it
// into the committed State in a transaction of its own.
void bindOutput(const OptWindow& w, const qt::StateI& edited, std::function<void()> commit,
                const qt::Pkg& sub);

// Cancel hides; every hide rebinds in a new sub-scope; the first binding
// now; a visible window is repainted.
void bindWindow(const OptWindow& w, const qt::Pkg& pkg, std::function<void(const qt::Pkg&)> rebind);

}  // namespace detail

// The setup function of a window: sets the widgets from the value, binds
// them in the scope and gives the State of what they show.
template <class T>
using OptSetupFn = std::function<qt::State<T>(const T& value, const qt::Pkg& pkg)>;

// Binds the window for the life of the scope; gives the committed State,
// holding `initial` first.
template <class T>
qt::State<T> optSetup(T initial, const qt::Pkg& pkg, const OptWindow& w, OptSetupFn<T> setup) {
  const qt::State<T> committed = qt::UseState(std::move(initial), {}, pkg);
  detail::bindWindow(w, pkg, [w, committed, setup = std::move(setup)](const qt::Pkg& sub) {
    const qt::State<T> edited = setup(committed.Val(), sub);
    detail::bindOutput(w, edited, [committed, edited] { committed.Set(edited.Val()); }, sub);
  });
  return committed;
}

}  // namespace ui
