#pragma once
// How every tool window (graph and approximation windows) closes: the
// window never closes by itself; its close request and Ctrl+Backspace ask
// "ウィンドウを削除しますか？" before the window and its stored entry go,
// except for a window just added from the menu and not yet changed, which
// goes at once. GUI thread only.

#include <functional>
#include <memory>

#include "qt/pkg.h"
#include "qt/state.h"
#include "qt/window.h"

namespace ui {

// Whether the window was just added by the user and its data has not
// changed since. Copies share one cell; it only ever goes from true to
// false.
class BlankFlagT {
 public:
  // True for a window opened from the menu as a new entry, false for one
  // restored from a document.
  explicit BlankFlagT(bool blank) : cell_(std::make_shared<bool>(blank)) {}

  bool Blank() const { return *cell_; }
  void Clear() const { *cell_ = false; }

 private:
  std::shared_ptr<bool> cell_;
};

// The untyped part of configureToolWindow: `data` is the node of the
// window's data State.
void configureToolWindowNode(const qt::WindowBase& window, const qt::NodeRef& data,
                             const BlankFlagT& blank, const qt::Pkg& pkg,
                             std::function<void()> remove);

// Installs the closing rules in the window's own scope. The blank flag
// drops at the first transaction of `data` that finishes after this call,
// so the caller calls it once the transactions of its own build are done.
// `remove` deletes the window and its document entry (usually by disposing
// `pkg`); a question still open when `pkg` is disposed does nothing when
// answered.
template <class W, class T>
void configureToolWindow(const qt::Window<W>& window, const qt::State<T>& data,
                         const BlankFlagT& blank, const qt::Pkg& pkg,
                         std::function<void()> remove) {
  configureToolWindowNode(window, data.node(), blank, pkg, std::move(remove));
}

}  // namespace ui
