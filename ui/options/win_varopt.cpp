/*
 * Runs the variable-options window: a list whose items are edited in a second window, and defaults
 * edited in a third. The toolbar buttons' clicks are merged into one stream of list operations,
 * and shortcuts and double-clicks reach it by clicking those buttons. List and defaults join into
 * one edited State, and watching that State recomputes the cycle warnings, which flow back into
 * the row renderer. The item and defaults windows are made once per rawSetup call and bound anew
 * for each edit, which ends when they hide.
 */
#include "ui/options/win_varopt.h"

#include "qt/derived_state.h"
#include "qt/event_streams.h"
#include "qt/toolkit_constants.h"
#include "rx/flatten.h"
#include "rx/map.h"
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

ListEditRenderer<VarOptItem> varOptRenderer(const VarOptWarnings& warnings, const Style& style) {
  // The warning icon is as large as the style's text. The size and the warnings are fixed in the
  // returned renderer, so a change to either takes a new renderer, which the derived State in
  // rawSetup supplies.
  const double iconSize = style.FontPalette.Size;
  return [warnings, iconSize](const VarOptItem& item, const std::any&) {
    VarOptRow row = renderVarOptRow(item, warnings, iconSize);
    return ListEditRendered{{std::move(row.Cells)}, std::move(row.AltText), {}};
  };
}

qt::State<VarOpt> rawSetup(const VarOptWindow& window, const VarOpt& value,
                           const qt::State<Style>& style, const VarOptFields& fields,
                           const qt::Pkg& pkg) {
  const VarOptWidgets& w = *window.Window.Widgets;
  const VarOptDefaultsWindow defaultsWindow = CreateVarOptDefaultsWindow(pkg);
  const VarOptItemWindow itemWindow = CreateVarOptItemWindow(fields, pkg);

  // Makes a stream that emits the given operation for each click of the button.
  const auto clicks = [](qt::PushButton b, ListEditOp op) {
    return rx::MapTo(qt::Events0(std::bind_front(&qt::PushButton::OnClick, b)), op);
  };
  // The renderer needs the warnings, the list needs the renderer, and the warnings need the edited
  // list. Starting from an empty set and filling it at the end breaks this circle.
  const qt::State<VarOptWarnings> warnings = qt::UseState(VarOptWarnings{}, {}, pkg);
  const qt::State<ListEditRenderer<VarOptItem>> renderer = qt::UseState2(
      warnings, style, {}, pkg,
      [warnings, style] { return varOptRenderer(warnings.Val(), style.Val()); });

  ListEdit<VarOptItem> setup;
  setup.Initial = value.Items;
  setup.Compare = VarOptItem_CompareByKey;
  setup.Create = [itemWindow, style](const qt::Pkg& scope, std::function<void()> close,
                                     std::function<void(VarOptItem)> add) {
    insertVarOptItem(itemWindow, style, scope, std::move(close),
                     [add = std::move(add)](const VarOptItem& item) { add(item); });
  };
  // Editing takes place in a separate window, so the row's content and the number passed along go
  // unused.
  setup.Modify = [itemWindow, style](const VarOptItem& item,
                                     const qt::State<ListEditItemContent>&, double,
                                     const qt::Pkg& scope, std::function<void()> close) {
    return editVarOptItem(itemWindow, item, style, scope, std::move(close));
  };
  setup.EditOps = rx::Merge({clicks(w.Insert, ListEditCreate), clicks(w.Remove, ListEditDelete),
                             clicks(w.Edit, ListEditModifySorted)});
  setup.Config = ListEditHideEmptyHeader;
  setup.Style = style;
  // One cell each for key, dimension, range and dependencies. The header and renderVarOptRow must
  // both keep to this count.
  setup.RowSize = 4;
  setup.Header = varOptHeader();
  setup.Content = renderer;
  const auto [list, allowed] = SetupListEdit(w.List, pkg, setup);
  // The operations tested here must be the ones the buttons emit above, or a button's look would
  // not match what its click can do. Insert is not tied to the allowed operations.
  allowed.Watch(pkg, [w, allowed = allowed] {
    const ListEditOps ops = allowed.Val();
    w.Remove.SetEnabled(ops.Has(ListEditDelete));
    w.Edit.SetEnabled(ops.Has(ListEditModifySorted));
  });

  const qt::State<VarOptDefaults> defaults = qt::UseState(value.Defaults, {}, pkg);
  w.Defaults.OnClick(pkg, [defaultsWindow, defaults, pkg] {
    editVarOptDefaults(defaultsWindow, defaults, pkg);
  });

  const qt::State<std::vector<VarOptItem>> items = list;
  const qt::State<VarOpt> edited = qt::UseState2(
      items, defaults, {}, pkg, [items, defaults] { return VarOpt{items.Val(), defaults.Val()}; });
  // Storing warnings changes the renderer but neither the items nor the defaults, so the edited
  // State is not set off again and the watch does not loop.
  watchWarnings(edited, warnings, pkg);
  return edited;
}

qt::State<VarOpt> Setup(const VarOptWindow& window, const VarOpt& value,
                        const qt::State<Style>& style, const VarOptFields& fields,
                        const qt::Pkg& pkg) {
  // What rawSetup creates, its two modal windows included, belongs to the scope handed over by
  // optSetup and not directly to pkg.
  return optSetup<VarOpt>(value, pkg, window.opt(),
                          [window, style, fields](const VarOpt& v, const qt::Pkg& scope) {
                            return rawSetup(window, v, style, fields, scope);
                          });
}

void insertVarOptItem(const VarOptItemWindow& window, const qt::State<Style>& style,
                      const qt::Pkg& scope, std::function<void()> close,
                      std::function<void(const VarOptItem&)> add) {
  Setup(window, VarOptItem_Blank(), style, scope, VarOptItem_Valid, std::move(add));
  SetTitle(window, true);
  // Registered before the window is shown, so that no hide is missed. Closing hangs on the hide
  // and not on add, so the edit also ends when nothing was submitted.
  window.Window.OnHide(scope, std::move(close));
  window.Window.Display();
}

qt::State<VarOptItem> editVarOptItem(const VarOptItemWindow& window, const VarOptItem& item,
                                     const qt::State<Style>& style, const qt::Pkg& scope,
                                     std::function<void()> close) {
  // Starts as the unchanged item and is set just on submission, so after a cancel the returned
  // State still holds the original.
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
  // Each opening gets its own sub-scope, which is disposed when the window hides. The window is
  // reused, so handlers bound directly to the longer-lived scope would pile up, and after three
  // openings one OK click would submit three times.
  const qt::CreatedPkg sub = qt::CreateSubpkg(binding);
  Setup(window, defaults.Val(), sub.pkg, VarOptDefaults_Valid,
        [defaults](const VarOptDefaults& d) { defaults.Set(d); });
  window.Window.OnHide(sub.pkg, sub.dispose);
  window.Window.Display();
}

void watchWarnings(const qt::State<VarOpt>& edited, const qt::State<VarOptWarnings>& warnings,
                   const qt::Pkg& pkg) {
  // The check takes the whole option set, because a change to one item's dependencies can open or
  // close a cycle that runs through other items.
  edited.Watch(pkg, [edited, warnings] { storeWarnings(warnings, varOptWarnings(edited.Val())); });
}

}  // namespace ui
