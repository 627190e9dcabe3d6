#include "ui/options/win_varopt_item_window.h"

#include <algorithm>
#include <vector>

#include "qt/derived_state.h"
#include "qt/input_state.h"
#include "ui/fields/var_dim.h"
#include "ui/forms/forms.h"
#include "ui/options/modal_window.h"
#include "ui/options/varopt_validity.h"

namespace ui {

enabledT rangeGroups(const VarKey& key, bool rangeDefault) {
  if (rangeDefault) return {false, false};
  return IsMatrix(key) ? enabledT{false, true} : enabledT{true, false};
}

VarOptItemWindow CreateVarOptItemWindow(const VarOptFields& fields, const qt::Pkg& pkg) {
  VarOptItemWindow window{
      CreateModalWindow<VarOptItemWidgets>(Form("varOptItemWindow"), pkg), {}, fields};
  const VarOptItemWidgets& w = *window.Window.Widgets;
  w.DepInsert.SetIcon("list-add");
  w.DepInsert.SetToolTip(w.DepInsert.Text());
  w.DepRemove.SetIcon("list-remove");
  w.DepRemove.SetToolTip(w.DepRemove.Text());
  window.RawTitle = window.Window.Title();
  return window;
}

void SetTitle(const VarOptItemWindow& window, bool isNew) {
  window.Window.SetTitle(window.RawTitle + (isNew ? " - 新規" : " - 編集"));
}

void insertDependency(const VarOptNewDepWindow& window, const qt::State<Style>& style,
                      const qt::Pkg& pkg, std::function<void()> close,
                      std::function<void(const VarKey&)> add) {
  Setup(window, VarKey_Blank(), style, pkg, VarKey_Named, std::move(add));
  window.Window.OnHide(pkg, std::move(close));
  window.Window.Display();
}

namespace {

// The keys in key order with the new one in its place; it replaces an equal
// key.
std::vector<VarKey> withKey(std::vector<VarKey> keys, const VarKey& key) {
  const auto at =
      std::lower_bound(keys.begin(), keys.end(), key,
                       [](const VarKey& a, const VarKey& b) { return VarKey_Compare(a, b) < 0; });
  if (at != keys.end() && VarKey_Compare(*at, key) == 0) {
    *at = key;
  } else {
    keys.insert(at, key);
  }
  return keys;
}

// The dependency list until the list editor takes the list area over: the
// item's keys, "新規..." adding one through the dependency window; with
// nothing to select, "削除" stays disabled.
qt::State<std::vector<VarKey>> dependencyList(const VarOptItemWidgets& w,
                                              const VarOptNewDepWindow& depWindow,
                                              const std::vector<VarKey>& initial,
                                              const qt::State<Style>& style, const qt::Pkg& pkg) {
  const qt::State<std::vector<VarKey>> deps = qt::UseState(initial, {}, pkg);
  w.DepRemove.SetEnabled(false);
  w.DepInsert.OnClick(pkg, [pkg, depWindow, style, deps] {
    const qt::CreatedPkg sub = qt::CreateSubpkg(pkg);
    insertDependency(depWindow, style, sub.pkg, sub.dispose,
                     [deps](const VarKey& key) { deps.Set(withKey(deps.Val(), key)); });
  });
  return deps;
}

}  // namespace

qt::State<VarOptItem> rawSetup(const VarOptItemWindow& window, const VarOptItem& item,
                               const qt::State<Style>& style, const qt::Pkg& pkg) {
  const VarOptItemWidgets& w = *window.Window.Widgets;
  const qt::State<VarKey> key = SetupVarKeyInput(w.VariableName, w.Arity, w.ArityLabel, item.VarKey,
                                                 style, window.Fields, pkg);
  const qt::State<ng::Dimension> dimension =
      window.Fields.Dimension(w.Dimension, LoadDimension(item.Dimension), style, pkg);

  (item.RangeDefault ? w.RangeDefault : w.RangeCustom).SetChecked(true);
  const qt::RadioButton defaultButton = w.RangeDefault;
  const qt::State<bool> rangeDefault =
      qt::UseInputState1(std::bind_front(&qt::RadioButton::OnToggle, defaultButton), {}, pkg,
                         [defaultButton] { return defaultButton.Checked(); });
  const qt::State<enabledT> groups = qt::UseState2(key, rangeDefault, {}, pkg, [key, rangeDefault] {
    return rangeGroups(key.Val(), rangeDefault.Val());
  });
  groups.Watch(pkg, [w, groups] {
    const enabledT g = groups.Val();
    w.ScalarLabel.SetEnabled(g.scalar);
    w.ScalarRange.SetEnabled(g.scalar);
    w.MatrixLabel.SetEnabled(g.matrix);
    w.MatrixNumRow.SetEnabled(g.matrix);
    w.MatrixNumColumn.SetEnabled(g.matrix);
    w.MatrixElementRange.SetEnabled(g.matrix);
  });
  const qt::State<ScalarRange> scalar =
      SetupScalarRangeSelect(w.ScalarRange, item.ScalarRange, pkg);
  const qt::State<MatrixRange> matrix = SetupMatrixRangeInput(
      w.MatrixNumRow, w.MatrixNumColumn, w.MatrixElementRange, item.MatrixRange, pkg);

  const VarOptNewDepWindow depWindow = CreateVarOptNewDepWindow(window.Fields, pkg);
  const qt::State<std::vector<VarKey>> deps =
      dependencyList(w, depWindow, item.Dependencies, style, pkg);

  return qt::UseStateN<VarOptItem>({key.node(), dimension.node(), rangeDefault.node(),
                                    groups.node(), scalar.node(), matrix.node(), deps.node()},
                                   {}, pkg, [=] {
                                     const enabledT g = groups.Val();
                                     return VarOptItem{key.Val(),
                                                       StoreDimension(dimension.Val()),
                                                       rangeDefault.Val(),
                                                       g.scalar ? scalar.Val() : ScalarRange{},
                                                       g.matrix ? matrix.Val() : MatrixRange{},
                                                       deps.Val()};
                                   });
}

void Setup(const VarOptItemWindow& window, const VarOptItem& item, const qt::State<Style>& style,
           const qt::Pkg& pkg, std::function<bool(const VarOptItem&)> valid,
           std::function<void(const VarOptItem&)> submit) {
  const VarOptItemWidgets& w = *window.Window.Widgets;
  bindModalButtons<VarOptItem>(window.Window, w.Ok, w.Cancel, rawSetup(window, item, style, pkg),
                               std::move(valid), std::move(submit), pkg);
}

}  // namespace ui
