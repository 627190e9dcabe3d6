#pragma once
// An option window bound to a committed value for one test, as the
// per-document context binds it: made, bound through optSetup, shown, and
// deleted at the end.

#include <functional>
#include <utility>

#include "bridge/testing/loop.h"
#include "qt/pkg.h"
#include "qt/state.h"
#include "ui/optsetup/optsetup.h"

namespace ui::testing {

template <class Win, class T>
class BoundWindow {
 public:
  BoundWindow(const std::function<Win(const qt::Pkg&)>& create, T initial) {
    auto [p, d] = qt::CreatePkg();
    pkg_ = p;
    window = create(pkg_);
    committed =
        optSetup<T>(std::move(initial), pkg_, window.opt(),
                    [win = window](const T& v, const qt::Pkg& s) { return rawSetup(win, v, s); });
    committed.OnTxnFinish(pkg_, [this] { ++commits; });
    window.Window.Display();
    varnel_testing::processPendingEvents();
  }
  ~BoundWindow() {
    window.Window.Hide();
    pkg_.dispose();
    varnel_testing::flushDeferredDeletions();
  }
  BoundWindow(const BoundWindow&) = delete;
  BoundWindow& operator=(const BoundWindow&) = delete;

  const auto& w() const { return *window.Window.Widgets; }
  bool modified() const { return window.Window.IsDirty(); }
  void apply() const { w().Apply.Click(); }
  // Hides and shows again: the widgets show the committed value.
  void reopen() const {
    window.Window.Hide();
    window.Window.Display();
    varnel_testing::processPendingEvents();
  }

  Win window;
  qt::State<T> committed;
  int commits = 0;

 private:
  qt::Pkg pkg_;
};

}  // namespace ui::testing
