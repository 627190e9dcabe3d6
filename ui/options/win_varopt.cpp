#include "ui/options/win_varopt.h"

#include "qt/toolkit_constants.h"
#include "ui/forms/forms.h"
#include "ui/options/varopt_validity.h"

namespace ui {

namespace {

// A pencil, drawn on 50 × 50 units.
constexpr const char* kPencilIcon =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="50" height="50" viewBox="0 0 50 50">)"
    R"(<path d="M8 42 L11 31 L34 8 L42 16 L19 39 Z" fill="#f0c040" stroke="#404040" )"
    R"(stroke-width="2" stroke-linejoin="round"/>)"
    R"(<path d="M30 12 L38 20" stroke="#404040" stroke-width="2"/>)"
    R"(<path d="M8 42 L11 31 L19 39 Z" fill="#404040"/></svg>)";

}  // namespace

VarOptWindow CreateVarOptWindow(const qt::Pkg& pkg) {
  VarOptWindow window = CreateOptionWindow<VarOptWidgets>(Form("varOptWindow"), pkg);
  const VarOptWidgets& w = *window.Window.Widgets;
  w.Insert.SetIcon("list-add");
  w.Remove.SetIcon("list-remove");
  w.Edit.SetIcon(kPencilIcon);
  w.List.OnMouseDoubleClick(pkg, [edit = w.Edit](qt::MouseButton button, double, double) {
    if (button == qt::LeftButton()) edit.Click();
  });
  window.Window.OnShortcut("Ctrl+N", 0, pkg, [b = w.Insert] { b.Click(); });
  window.Window.OnShortcut("Ctrl+E", 0, pkg, [b = w.Edit] { b.Click(); });
  window.Window.OnShortcut("Delete", 0, pkg, [b = w.Remove] { b.Click(); });
  return window;
}

void insertVarOptItem(const VarOptItemWindow& window, const qt::State<Style>& style,
                      const qt::Pkg& scope, std::function<void()> close,
                      std::function<void(const VarOptItem&)> add) {
  Setup(window, VarOptItem_Blank(), style, scope, VarOptItem_Valid, std::move(add));
  SetTitle(window, true);
  window.Window.OnHide(scope, std::move(close));
  window.Window.Display();
}

qt::State<VarOptItem> editVarOptItem(const VarOptItemWindow& window, const VarOptItem& item,
                                     const qt::State<Style>& style, const qt::Pkg& scope,
                                     std::function<void()> close) {
  const qt::State<VarOptItem> edited = qt::UseState(item, {}, scope);
  Setup(window, item, style, scope, VarOptItem_Valid,
        [edited](const VarOptItem& submitted) { edited.Set(submitted); });
  SetTitle(window, false);
  window.Window.OnHide(scope, std::move(close));
  window.Window.Display();
  return edited;
}

void editVarOptDefaults(const VarOptDefaultsWindow& window,
                        const qt::State<VarOptDefaults>& defaults, const qt::Pkg& binding) {
  const qt::CreatedPkg sub = qt::CreateSubpkg(binding);
  Setup(window, defaults.Val(), sub.pkg, VarOptDefaults_Valid,
        [defaults](const VarOptDefaults& d) { defaults.Set(d); });
  window.Window.OnHide(sub.pkg, sub.dispose);
  window.Window.Display();
}

void watchWarnings(const qt::State<VarOpt>& edited, const qt::State<VarOptWarnings>& warnings,
                   const qt::Pkg& pkg) {
  edited.Watch(pkg, [edited, warnings] { storeWarnings(warnings, varOptWarnings(edited.Val())); });
}

}  // namespace ui
