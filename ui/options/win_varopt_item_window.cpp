/*
 * Edits one variable's options in a modal window. rawSetup fills the widgets from an item, makes a
 * State for each part and joins them into one item State, which Setup hands to the modal buttons.
 * The key and the choice of default or custom range together decide which range group is enabled,
 * and the same decision empties the inactive ranges in the result. Dependencies are edited in a
 * nested list with a modal window of its own. All bindings belong to the scope passed in, so the
 * window can be set up again for another item.
 */
#include "ui/options/win_varopt_item_window.h"

#include <vector>

#include "qt/derived_state.h"
#include "qt/event_streams.h"
#include "qt/input_state.h"
#include "rx/flatten.h"
#include "rx/map.h"
#include "ui/document/var_dim.h"
#include "ui/editor/listedit.h"
#include "ui/forms/forms.h"
#include "ui/options/modal_window.h"
#include "ui/options/varopt_rows.h"
#include "ui/options/varopt_validity.h"

namespace ui {

// The default choice wins over the kind of key. With a custom range exactly one group is active: a
// matrix key gives {false, true}, any other {true, false}.
enabledT rangeGroups(const VarKey& key, bool rangeDefault) {
  if (rangeDefault) return {false, false};
  return IsMatrix(key) ? enabledT{false, true} : enabledT{true, false};
}

VarOptItemWindow CreateVarOptItemWindow(const VarOptFields& fields, const qt::Pkg& pkg) {
  VarOptItemWindow window{
      CreateModalWindow<VarOptItemWidgets>(Form("varOptItemWindow"), pkg), {}, fields};
  const VarOptItemWidgets& w = *window.Window.Widgets;
  w.DepInsert.SetIcon("list-add");
  // The tool tip repeats the form's text for the button, which now also has an icon.
  w.DepInsert.SetToolTip(w.DepInsert.Text());
  w.DepRemove.SetIcon("list-remove");
  w.DepRemove.SetToolTip(w.DepRemove.Text());
  // Read before any SetTitle call. SetTitle appends to this copy, so reusing the window for a new
  // item and then an edit does not pile up both suffixes.
  window.RawTitle = window.Window.Title();
  return window;
}

void SetTitle(const VarOptItemWindow& window, bool isNew) {
  window.Window.SetTitle(window.RawTitle + (isNew ? " - 新規" : " - 編集"));
}

void insertDependency(const VarOptNewDepWindow& window, const qt::State<Style>& style,
                      const qt::Pkg& pkg, std::function<void()> close,
                      std::function<void(const VarKey&)> add) {
  // The blank key is bound and the hide handler registered before the window is displayed, so it
  // opens ready and `close` cannot miss the hide.
  Setup(window, VarKey_Blank(), style, pkg, VarKey_Named, std::move(add));
  window.Window.OnHide(pkg, std::move(close));
  window.Window.Display();
}

namespace {

// The item's dependencies in the list editor, ordered by key: "新規..."
// adds one through the dependency window (an equal key replaces the one
// listed), "削除" removes the selected one and is enabled only then.
qt::State<std::vector<VarKey>> dependencyList(const VarOptItemWidgets& w,
                                              const VarOptNewDepWindow& depWindow,
                                              const std::vector<VarKey>& initial,
                                              const qt::State<Style>& style, const qt::Pkg& pkg) {
  // Turns a button's clicks into a stream of one fixed list operation, so both buttons can be
  // merged into EditOps.
  const auto clicks = [](qt::ToolButton b, ListEditOp op) {
    return rx::MapTo(qt::Events0(std::bind_front(&qt::ToolButton::OnClick, b)), op);
  };
  ListEdit<VarKey> setup;
  setup.Initial = initial;
  setup.Compare = VarKey_Compare;
  setup.Create = [depWindow, style](const qt::Pkg& scope, std::function<void()> close,
                                    std::function<void(VarKey)> add) {
    // Setup wants a callback taking a const reference while the list editor's `add` takes a key by
    // value; the lambda bridges the two.
    insertDependency(depWindow, style, scope, std::move(close),
                     [add = std::move(add)](const VarKey& key) { add(key); });
  };
  // No edit operation is mapped: a listed dependency is changed by removing it and adding another.
  setup.EditOps =
      rx::Merge({clicks(w.DepInsert, ListEditCreate), clicks(w.DepRemove, ListEditDelete)});
  setup.Style = style;
  setup.RowSize = 1;
  // The renderer ignores its second argument and sits in a State that is not set again here; a row
  // depends on its key alone.
  setup.Content = qt::UseState<ListEditRenderer<VarKey>>(
      [](const VarKey& key, const std::any&) {
        VarOptRow row = renderDependencyRow(key);
        return ListEditRendered{{std::move(row.Cells)}, std::move(row.AltText), {}};
      },
      {}, pkg);
  const auto [deps, allowed] = SetupListEdit(w.DepList, pkg, setup);
  allowed.Watch(pkg, [remove = w.DepRemove, allowed = allowed] {
    remove.SetEnabled(allowed.Val().Has(ListEditDelete));
  });
  return deps;
}

}  // namespace

qt::State<VarOptItem> rawSetup(const VarOptItemWindow& window, const VarOptItem& item,
                               const qt::State<Style>& style, const qt::Pkg& pkg) {
  const VarOptItemWidgets& w = *window.Window.Widgets;
  const qt::State<VarKey> key = SetupVarKeyInput(w.VariableName, w.Arity, w.ArityLabel, item.VarKey,
                                                 style, window.Fields, pkg);
  // The document's form of the dimension is loaded into the engine's form for the field, and
  // StoreDimension turns it back when the item is built.
  const qt::State<ng::Dimension> dimension =
      window.Fields.Dimension(w.Dimension, LoadDimension(item.Dimension), style, pkg);

  (item.RangeDefault ? w.RangeDefault : w.RangeCustom).SetChecked(true);
  const qt::RadioButton defaultButton = w.RangeDefault;
  // Only the default button is read: unchecked stands for the custom range, so RangeCustom needs
  // no handler.
  const qt::State<bool> rangeDefault =
      qt::UseInputState1(std::bind_front(&qt::RadioButton::OnToggle, defaultButton), {}, pkg,
                         [defaultButton] { return defaultButton.Checked(); });
  const qt::State<enabledT> groups = qt::UseState2(key, rangeDefault, {}, pkg, [key, rangeDefault] {
    return rangeGroups(key.Val(), rangeDefault.Val());
  });
  // `w` is a reference, but the capture copies the widget record, so the watcher does not depend
  // on this call's locals. It only enables or disables widgets and leaves their values alone.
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

  // Made once per binding and shared by every "新規..." click; insertDependency sets it back to a
  // blank key each time.
  const VarOptNewDepWindow depWindow = CreateVarOptNewDepWindow(window.Fields, pkg);
  const qt::State<std::vector<VarKey>> deps =
      dependencyList(w, depWindow, item.Dependencies, style, pkg);

  // Each State the lambda reads is listed here as a node. A State read below but left out of the
  // list would not cause a new item when it changes.
  return qt::UseStateN<VarOptItem>({key.node(), dimension.node(), rangeDefault.node(),
                                    groups.node(), scalar.node(), matrix.node(), deps.node()},
                                   {}, pkg, [=] {
                                     // A scalar key with a custom range keeps its scalar range and
                                     // stores an empty matrix range; with the default range both
                                     // are stored empty. The widgets still hold their values, so
                                     // switching back before OK restores them in the item.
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
