/*
 * Builds an editor's commands from one static table, arranges them in menus and keeps their
 * enabled state in step with the editor's States. CreateEditorActions fills a set from the table;
 * the menu functions and init then work on that filled set. In init, the rules over selection,
 * insertion and line moves reduce the States to a yes or no and pass it through a changeGate on
 * its way to the actions. What a trigger does is set up by setupEditorActionHandlers, which takes
 * the operator words from opActions.
 */
#include "ui/editor/editor_actions.h"

#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "qt/on.h"
#include "qt/round.h"
#include "qt/shortcut.h"
#include "ui/editor/editing_lines.h"
#include "ui/editor/editor_icons.h"
#include "ui/editor/ime.h"
#include "ui/editor/selection.h"

namespace ui {

namespace {

using A = EditorActions;

// The icon marked "drawing": the action's own picture.
constexpr std::string_view kDrawing = "*";

// Row order matters: all() returns actions in this order, and exprActions() takes everything from
// index kFirstExprRow on. The twelve general actions fill indexes 0 to 11, so Vector2 sits at 12;
// a general row added above it needs that constant raised by one, or SavePNG would be treated as
// an expression action. A name is also the key for the action's picture, so renaming a row marked
// "*" loses its icon unless the picture is renamed too.
const std::vector<editorActionRow>& rows() {
  static const std::vector<editorActionRow> table = {
      {&A::Undo, "Undo", "取り消し", "edit-undo", "Ctrl+Z", true},
      {&A::Redo, "Redo", "やり直し", "edit-redo", "Ctrl+Y Ctrl+Shift+Z", true},
      {&A::Cut, "Cut", "切り取り", "edit-cut", "Ctrl+X", false},
      {&A::Copy, "Copy", "コピー", "edit-copy", "Ctrl+C", false},
      {&A::Paste, "Paste", "貼り付け", "edit-paste", "Ctrl+V", false},
      {&A::SelectAll, "SelectAll", "すべて選択", "edit-select-all", "Ctrl+A", false},
      {&A::NewLineAbove, "NewLineAbove", "上に新しい行", "", "Shift+Enter Shift+Return", false},
      {&A::NewLineBelow, "NewLineBelow", "下に新しい行", "", "Enter Return", false},
      {&A::MoveLineAbove, "MoveLineAbove", "１つ上の行と入れ替え", "", "Alt+Shift+Up", true},
      {&A::MoveLineBelow, "MoveLineBelow", "１つ下の行と入れ替え", "", "Alt+Shift+Down", true},
      {&A::SaveSVG, "SaveSVG", "SVG として保存", "", "", false},
      {&A::SavePNG, "SavePNG", "PNG として保存", "", "", false},
      {&A::Vector2, "Vector2", "ベクトル（２次元）", "", "Alt+2", false},
      {&A::Vector3, "Vector3", "ベクトル（３次元）", "", "Alt+3", false},
      {&A::Matrix22, "Matrix22", "行列（２×２）", "", "Alt+4", false},
      {&A::Matrix33, "Matrix33", "行列（３×３）", "", "Alt+9", false},
      {&A::Matrix, "Matrix", "行列（サイズを指定）...", "", "Alt+M", false},
      {&A::Norm, "Norm", "ノルム", kDrawing, "Alt+N", false},
      {&A::Dot, "Dot", "ドット積", kDrawing, "", false},
      {&A::Cross, "Cross", "クロス積", kDrawing, "", false},
      {&A::Tr, "Tr", "トレース", kDrawing, "", false},
      {&A::Det, "Det", "行列式", kDrawing, "", false},
      {&A::Hrm, "Hrm", "共役転置", kDrawing, "Alt+H", false},
      {&A::Abs, "Abs", "絶対値", kDrawing, "Alt+A", false},
      {&A::Arg, "Arg", "偏角", kDrawing, "", false},
      {&A::Real, "Real", "実部", kDrawing, "", false},
      {&A::Imag, "Imag", "虚部", kDrawing, "", false},
      {&A::Conj, "Conj", "共役", kDrawing, "Alt+J", false},
      {&A::Sqrt, "Sqrt", "平方根", kDrawing, "Alt+S", false},
      {&A::Cbrt, "Cbrt", "立方根", kDrawing, "Alt+Z", false},
      {&A::Root, "Root", "一般的な冪根", kDrawing, "Alt+R", false},
      {&A::Subst, "Subst", "代入", kDrawing, "", false},
      {&A::Integral, "Integral", "積分", kDrawing, "Alt+I", false},
      {&A::Summation, "Summation", "総和", kDrawing, "", false},
      {&A::Product, "Product", "総乗", kDrawing, "", false},
      {&A::Diff, "Diff", "微分", kDrawing, "Alt+D", false},
      {&A::PartialDiff, "PartialDiff", "偏微分", kDrawing, "Alt+P", false},
      {&A::Gradient, "Gradient", "勾配", kDrawing, "Alt+G", false},
      {&A::Divergence, "Divergence", "発散", kDrawing, "Alt+V", false},
      {&A::Curl, "Curl", "回転", kDrawing, "Alt+C", false},
      {&A::DotVexil, "DotVexil", "ドットヴェクシル", kDrawing, "", false},
      {&A::Laplacian, "Laplacian", "ラプラシアン", kDrawing, "Alt+L", false},
      {&A::Limit, "Limit", "極限", kDrawing, "", false},
      {&A::Infinity, "Infinity", "無限大", kDrawing, "Alt+8", false},
      {&A::PlusEps, "PlusEps", "右から近づく", kDrawing, "", false},
      {&A::MinusEps, "MinusEps", "左から近づく", kDrawing, "", false},
  };
  return table;
}

// The first expression action's place in the table.
constexpr std::size_t kFirstExprRow = 12;

// Applies a rule's outcome only when it differs from the last one applied.
class changeGate {
 public:
  explicit changeGate(std::function<void(bool)> apply) : apply_(std::move(apply)) {}
  void operator()(bool v) {
    // last_ starts empty, so the first outcome is applied even when it is false. The outcomes
    // false, false, true, true call apply_ twice, with false and then true.
    if (last_ && *last_ == v) return;
    // Recorded before apply_ runs, so a nested call with the same value stops at the test above.
    last_ = v;
    apply_(v);
  }

 private:
  std::function<void(bool)> apply_;
  std::optional<bool> last_;
};

void enableAll(const std::vector<qt::Action>& actions, bool on) {
  for (const qt::Action& a : actions) a.SetEnabled(on);
}

// A rule over the cursors: the predicate's outcome, at once and after each
// transaction of the cursors, applied on change.
void cursorRule(const qt::State<Cursors>& cursors, const qt::Pkg& pkg,
                std::function<bool(const Cursors&)> predicate, std::function<void(bool)> apply) {
  // Shared so that copies of the callback keep one common last value, and because the callback's
  // const call operator could not run a gate captured by value.
  auto gate = std::make_shared<changeGate>(std::move(apply));
  qt::On<Cursors>(cursors.Observe(), pkg,
                  [gate, predicate = std::move(predicate)](const Cursors& c) {
                    (*gate)(predicate(c));
                  });
}

}  // namespace

const std::vector<editorActionRow>& editorActionTable() {
  return rows();
}

// setupEditorActionHandlers gives each action listed here a trigger that passes its word to
// InsertOperator. The matrix, radical, Dot, Cross and Infinity actions are left out because they
// get handlers of their own there; listing one here as well would make a single trigger insert
// twice.
const std::vector<opAction>& opActions() {
  static const std::vector<opAction> list = {
      {&A::Norm, "!!"},       {&A::Tr, "tr"},          {&A::Det, "det"},
      {&A::Hrm, "^^"},        {&A::Abs, "!"},          {&A::Arg, "arg"},
      {&A::Real, "real"},     {&A::Imag, "imag"},      {&A::Conj, "^"},
      {&A::Subst, "%"},       {&A::Integral, "int"},   {&A::Summation, "sum"},
      {&A::Product, "prod"},  {&A::Diff, "diff"},      {&A::PartialDiff, "pdiff"},
      {&A::Gradient, "grad"}, {&A::Divergence, "div"}, {&A::Curl, "curl"},
      {&A::DotVexil, "dotvxl"}, {&A::Laplacian, "laplace"}, {&A::Limit, "lim"},
      {&A::PlusEps, "++"},    {&A::MinusEps, "--"},
  };
  return list;
}

std::vector<qt::Action> EditorActions::all() const {
  std::vector<qt::Action> out;
  // The table's member pointers pick the fields, so a field without a row, such as
  // Expr_Actions_Below, is never returned.
  for (const editorActionRow& r : rows()) out.push_back(this->*r.field);
  return out;
}

std::vector<qt::Action> EditorActions::exprActions() const {
  std::vector<qt::Action> out;
  // Runs to the end of the table, 46 - 12 = 34 actions, so a row appended after MinusEps counts as
  // an expression action without further change.
  for (std::size_t i = kFirstExprRow; i < rows().size(); ++i) out.push_back(this->*rows()[i].field);
  return out;
}

EditorActionsP CreateEditorActions(const qt::Pkg& pkg) {
  auto a = std::make_shared<EditorActions>();
  for (const editorActionRow& r : rows()) {
    // The marker is compared by content. A name without a picture yields an empty icon, the same
    // as a row whose icon is "".
    const std::string_view icon = r.icon == kDrawing ? editorIconSvg(r.name) : r.icon;
    (*a).*r.field = qt::createAction(false, icon, r.text, r.shortcuts,
                                     r.autoRepeat ? qt::AutoRepeat : 0, pkg);
  }
  return a;
}

qt::Menu createExportMenu(const EditorActions& a, const qt::Pkg& pkg) {
  const qt::Menu m = qt::CreateMenu("エクスポート...", pkg);
  m.AddAction(a.SaveSVG, a.SavePNG);
  return m;
}

namespace {

// Adds its own leading separator, after the type test, so that other editors' menus do not end in
// a stray one. Only the worksheet bit counts: a read-only worksheet, 0x11, still gets the items,
// and init keeps them disabled.
void addLineItems(const qt::Menu& m, const EditorActions& a, EditorType type) {
  if (!(type & kEditorWorksheet)) return;
  m.AddSeparator();
  m.AddAction(a.NewLineAbove, a.NewLineBelow);
  m.AddSeparator();
  m.AddAction(a.MoveLineAbove, a.MoveLineBelow);
}

}  // namespace

qt::Menu createEditMenu(const EditorActions& a, EditorType type, const qt::Pkg& pkg) {
  const qt::Menu m = qt::CreateMenu("編集", pkg);
  m.AddAction(a.Undo, a.Redo);
  m.AddSeparator();
  m.AddAction(a.Cut, a.Copy, a.Paste);
  m.AddMenu(createExportMenu(a, pkg));
  m.AddSeparator();
  m.AddAction(a.SelectAll);
  addLineItems(m, a, type);
  return m;
}

// Lists the fields by hand rather than from the table, so a new expression action must be added
// here too or it appears in no menu. The matrix submenu holds 11 actions, the complex one 5 and
// the menu itself 18, together the 34 of exprActions().
qt::Menu createExprMenu(const EditorActions& a, const qt::Pkg& pkg) {
  const qt::Menu matrix = qt::CreateMenu("行列・ベクトル", pkg);
  matrix.AddAction(a.Vector2, a.Vector3, a.Matrix22, a.Matrix33, a.Matrix);
  matrix.AddSeparator();
  matrix.AddAction(a.Norm, a.Dot, a.Cross, a.Tr, a.Det, a.Hrm);
  const qt::Menu complex = qt::CreateMenu("複素数", pkg);
  complex.AddAction(a.Abs, a.Arg, a.Real, a.Imag, a.Conj);

  const qt::Menu m = qt::CreateMenu("数式", pkg);
  m.AddMenu(matrix, complex);
  m.AddSeparator();
  m.AddAction(a.Sqrt, a.Cbrt, a.Root);
  m.AddSeparator();
  m.AddAction(a.Subst, a.Integral, a.Summation, a.Product);
  m.AddSeparator();
  m.AddAction(a.Diff, a.PartialDiff, a.Gradient, a.Divergence, a.Curl, a.DotVexil, a.Laplacian);
  m.AddSeparator();
  m.AddAction(a.Limit, a.Infinity, a.PlusEps, a.MinusEps);
  return m;
}

qt::Menu createContextMenu(EditorType type, const EditorActions& a, const qt::Pkg& pkg) {
  const qt::Menu m = qt::CreateMenu("コンテキストメニュー", pkg);
  m.AddAction(a.Cut, a.Copy, a.Paste);
  m.AddMenu(createExportMenu(a, pkg));
  addLineItems(m, a, type);
  return m;
}

std::vector<qt::Menu> createFieldSubmenus(const EditorActions& a, const qt::Pkg& pkg) {
  // Type 0 has no worksheet bit, so addLineItems returns at once and the edit menu ends with
  // SelectAll.
  return {createEditMenu(a, 0, pkg), createExprMenu(a, pkg)};
}

qt::Menu createFieldMenu(EditorType type, const EditorActions& a, const qt::Pkg& pkg) {
  const qt::Menu m = qt::CreateMenu("メニュー", pkg);
  if (type & kEditorField) m.AddMenu(createFieldSubmenus(a, pkg));
  return m;
}

// The steps depend on their order: the read-only pass switches actions off first, then the
// selection rules set the few they govern, and the editing rules are reached only by an editable
// editor. Paste and the two new-line actions get no rule here, so in an editable editor this
// function leaves their state alone.
void init(const EditorActions& a, EditorType type, const qt::State<ExprP>& root,
          const qt::State<Cursors>& cursors, const qt::State<NodeMap>& nodeMap,
          const qt::State<editorUndoStacks>& undo, const qt::Pkg& pkg) {
  // 1: the undo and redo texts follow their stacks.
  undo.Watch(pkg, [undo, u = a.Undo, r = a.Redo] { updateActions(undo.peekValue(), u, r); });

  // 2: a read-only editor offers only copying and selecting.
  const bool readOnly = type & kEditorReadOnly;
  // Must run before the rules below. The export actions are switched off here too, but the
  // selection rule then sets them by its first outcome. Run afterwards, this pass would leave them
  // off while the gate still remembered "on", until the selection changed.
  if (readOnly) {
    for (const qt::Action& x : a.all()) {
      if (x != a.Copy && x != a.SelectAll) x.SetEnabled(false);
    }
  }

  // 3 and 4, for every editor.
  cursorRule(cursors, pkg, hasSelection,
             [c = a.Copy, s = a.SaveSVG, p = a.SavePNG](bool on) { enableAll({c, s, p}, on); });
  // Selecting everything is offered only while something is still unselected.
  cursorRule(cursors, pkg, [](const Cursors& c) { return !allSelected(c); },
             [s = a.SelectAll](bool on) { s.SetEnabled(on); });
  // Going on would let the rules below enable insertion, cutting and line moves again, undoing the
  // read-only pass.
  if (readOnly) return;

  // 6 to 8.
  cursorRule(cursors, pkg, allowGenericInsertion,
             [list = a.exprActions()](bool on) { enableAll(list, on); });
  // Cutting needs both something to remove and a place where the expression may be edited; copying
  // asks only for the first.
  cursorRule(cursors, pkg,
             [](const Cursors& c) { return hasSelection(c) && allowGenericInsertion(c); },
             [x = a.Cut](bool on) { x.SetEnabled(on); });
  // One gate for each direction, since the two outcomes change independently: on the first of
  // several lines, moving up may be impossible while moving down is not. The three subscriptions
  // below share both gates.
  auto up = std::make_shared<changeGate>([x = a.MoveLineAbove](bool on) { x.SetEnabled(on); });
  auto down = std::make_shared<changeGate>([x = a.MoveLineBelow](bool on) { x.SetEnabled(on); });
  const auto movable = [root, cursors, nodeMap, up, down] {
    const auto [canUp, canDown] =
        linesMovable(root.peekValue(), cursors.peekValue(), nodeMap.peekValue());
    (*up)(canUp);
    (*down)(canDown);
  };
  // OnTxnFinish is only relied on for later changes, so the starting state is applied here.
  movable();
  // linesMovable reads all three States, so a change in any one of them has to recompute the
  // outcome. An edit that touches several may run this more than once, and the gates drop the
  // repeated results.
  root.OnTxnFinish(pkg, movable);
  cursors.OnTxnFinish(pkg, movable);
  nodeMap.OnTxnFinish(pkg, movable);
}

qt::Point editorGetCursorPosition(const qt::State<ExprP>& root, const qt::State<Cursors>& cursors,
                                  const qt::State<NodeMap>& nodeMap) {
  return positionFromCursors(root.peekValue(), cursors.peekValue(), nodeMap.peekValue());
}

void bindContextMenu(const qt::Menu& menu, const qt::Widget& widget,
                     const qt::State<Scroll>& scroll, const qt::State<Pad>& pad,
                     const qt::State<ExprP>& root, const qt::State<Cursors>& cursors,
                     const qt::State<NodeMap>& nodeMap, const qt::Pkg& pkg) {
  widget.OnMouseRelease(pkg, [menu, widget](qt::MouseButton button, double x, double y) {
    // The other buttons are ignored here, so their releases never open the menu.
    if (button != qt::RightButton()) return;
    menu.Popup(widget, qt::Round(x), qt::Round(y));
  });
  widget.OnShortcut("Menu", 0, pkg, [=] {
    // Worked out when the key is pressed, so the popup follows the current cursor, padding and
    // scroll position rather than those at binding time.
    const qt::Point at = editorGetCursorPosition(root, cursors, nodeMap);
    const Pad& p = pad.peekValue();
    const Scroll& s = scroll.peekValue();
    // Turns root-node coordinates into widget coordinates: padding shifts the content right and
    // down, scrolling shifts it back. With a left padding of 10, a scroll of 30 and a cursor at
    // 50, x is 10 - 30 + 50 = 30.
    menu.Popup(widget, qt::Round(p.left - s.x + at.x), qt::Round(p.top - s.y + at.y));
  });
}

}  // namespace ui
