#include "ui/optsetup/optsetup.h"

namespace ui {

std::string setupOptWindow(const OptWindow& w, const qt::Pkg& pkg) {
  w.Window.OnEnterKey(pkg, [ok = w.Ok] { ok.Click(); });
  w.Window.OnCloseShortcut(pkg, [cancel = w.Cancel] { cancel.Click(); });
  return w.Window.Title();
}

namespace detail {

void bindOutput(const OptWindow& w, const qt::StateI& edited, std::function<void()> commit,
                const qt::Pkg& sub) {
  const qt::State<bool> dirty = qt::UseState(false, {}, sub);
  dirty.Watch(sub, [w, dirty] {
    const bool d = dirty.Val();
    w.Apply.SetEnabled(d);
    w.Window.SetDirty(d);
    w.Window.SetTitle(d ? "* " + w.RawTitle : w.RawTitle);
  });
  // Registered after the setup: its own transactions do not count.
  qt::onTxnFinish(edited.node(), sub, [dirty] { dirty.Set(true); });
  // The committed State's observers run while the title still has "* ".
  auto commitAll = [dirty, commit = std::move(commit)] {
    commit();
    dirty.Set(false);
  };
  w.Apply.OnClick(sub, commitAll);
  w.Ok.OnClick(sub, [w, dirty, commitAll] {
    if (dirty.Val()) commitAll();
    w.Window.Hide();
  });
}

void bindWindow(const OptWindow& w, const qt::Pkg& pkg, std::function<void(const qt::Pkg&)> rebind) {
  w.Cancel.OnClick(pkg, [window = w.Window] { window.Hide(); });
  // The sub-scope of the current binding, disposed by the next one.
  auto current = std::make_shared<std::optional<qt::PkgDispose>>();
  auto rebindNow = [pkg, current, rebind = std::move(rebind)] {
    if (*current) (**current)();
    qt::CreatedPkg sub = qt::CreateSubpkg(pkg);
    *current = sub.dispose;
    rebind(sub.pkg);
  };
  w.Window.OnHide(pkg, rebindNow);
  rebindNow();
  if (w.Window.Visible()) w.Window.Update();
}

}  // namespace detail

}  // namespace ui
