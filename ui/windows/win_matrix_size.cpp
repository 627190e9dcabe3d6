/*
 * Builds a window that reads two spin boxes into one size State and passes that size to a
 * callback. The window and its bindings live in a scope of their own, which both OK and a close
 * request dispose of, so closing leaves the caller's scope alone.
 */
#include "ui/windows/win_matrix_size.h"

#include <functional>
#include <utility>

#include "qt/derived_state.h"
#include "qt/input_state.h"
#include "qt/state.h"
#include "ui/forms/forms.h"

namespace ui {

qt::Window<MatrixSizeWidgets> CreateMatrixSizeWindow(const qt::Pkg& pkg,
                                                     MatrixSizeCallback callback) {
  qt::requireLive(pkg);
  const auto [sub, dispose] = qt::CreateSubpkg(pkg);
  const qt::Window<MatrixSizeWidgets> window =
      qt::LoadWindow<MatrixSizeWidgets>(Form("matrixSizeWindow"), 0, {}, sub);
  const MatrixSizeWidgets& w = *window.Widgets;
  window.OnClose(sub, dispose);

  const auto follow = [&sub = sub](qt::SpinBox box) {
    return qt::UseInputState1(std::bind_front(&qt::SpinBox::OnChange, box), {}, sub,
                              [box] { return box.Value(); });
  };
  const qt::State<int> rows = follow(w.Row);
  const qt::State<int> cols = follow(w.Col);
  const qt::State<std::pair<int, int>> size =
      qt::UseState2(rows, cols, {}, sub, [rows, cols] {
        return std::pair(rows.peekValue(), cols.peekValue());
      });
  size.Watch(sub, [size, ok = w.Ok] {
    const auto [r, c] = size.Val();
    // Only 1 × 1 is refused; a single row or column such as 1 × 2 or 2 × 1 passes.
    ok.SetEnabled(r != 1 || c != 1);
  });
  w.Ok.OnClick(sub, [size, dispose = dispose, callback = std::move(callback)] {
    const auto [r, c] = size.Val();
    callback(r, c);
    // This comes last because it ends the scope in which the window and this very handler are
    // bound.
    dispose();
  });
  return window;
}

void ShowMatrixSizeWindow(const qt::Pkg& pkg, const qt::Widget& owner,
                          MatrixSizeCallback callback) {
  // The returned handle can be dropped, since the scope keeps the window.
  CreateMatrixSizeWindow(pkg, std::move(callback)).DisplayOver(owner);
}

}  // namespace ui
