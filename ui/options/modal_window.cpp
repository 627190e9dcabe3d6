/*
 * Routes the Enter key and the close shortcut through clicks on OK and Cancel, whose handlers do
 * the submitting and hiding.
 */
#include "ui/options/modal_window.h"

namespace ui {

void setupModalKeys(const qt::WindowBase& window, qt::PushButton ok, qt::PushButton cancel,
                    const qt::Pkg& pkg) {
  window.OnEnterKey(pkg, [ok] { ok.Click(); });
  window.OnCloseShortcut(pkg, [cancel] { cancel.Click(); });
}

void bindModalButtons(const qt::WindowBase& window, qt::PushButton ok, qt::PushButton cancel,
                      const qt::State<bool>& valid, std::function<void()> submit,
                      const qt::Pkg& pkg) {
  valid.Watch(pkg, [ok, valid] { ok.SetEnabled(valid.Val()); });
  ok.OnClick(pkg, [window, valid, submit = std::move(submit)] {
    // Return reaches OK however it is shown.
    if (!valid.Val()) return;
    // Submitting comes before hiding because a hide handler may dispose the scope that the edit
    // was bound in.
    submit();
    window.Hide();
  });
  cancel.OnClick(pkg, [window] { window.Hide(); });
}

}  // namespace ui
