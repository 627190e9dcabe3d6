/*
 * Builds tool bars and their menu buttons through the bridge. Whatever is created here is handed
 * to the caller's scope for deletion, while separators and spacers are simply added to the bar.
 */
#include "qt/tool_bar.h"

#include "bridge/varnel.h"
#include "qt/icon.h"
#include "util/panic.h"

namespace qt {

void ToolBar::AddAction(std::span<const Action> actions) const {
  if (actions.empty()) util::Panic("missing arguments");
  for (const Action& a : actions) QtToolBarAddAction(ptr, a.ptr);
}

void ToolBar::AddMenu(std::string_view icon, Menu menu, const Pkg& pkg) const {
  AddAction(createToolBarMenuAction(icon, menu, pkg));
}

void ToolBar::AddSeparator() const {
  QtToolBarAddSeparator(ptr);
}

void ToolBar::AddExpandingSpacer() const {
  QtToolBarAddExpandingSpacer(ptr);
}

void ToolBar::SetTextBesideIcon(bool beside) const {
  QtToolBarSetTextBesideIcon(ptr, beside ? 1 : 0);
}

ToolBar CreateToolBar(Widget parent, const Pkg& pkg) {
  // Checked before the bridge creates anything, so a disposed scope cannot leave a bar without an
  // owner.
  requireLive(pkg);
  void* bar = QtCreateToolBar(parent.ptr);
  pushObjectDeletion(bar, pkg);
  return ToolBar(Object{bar});
}

Action createToolBarMenuAction(std::string_view icon, Menu menu, const Pkg& pkg) {
  requireLive(pkg);
  // Holds only the icon, needed for the call; the action itself goes to pkg.
  TempPkg tmp;
  void* action = QtCreateToolBarMenuAction(makeIcon(icon, tmp), menu.ptr);
  pushObjectDeletion(action, pkg);
  return Action(Object{action});
}

}  // namespace qt
