/*
 * Turns a widget into an editor by building a chain of States and attaching painting, input and
 * actions to it. The expression root is the source: the laid-out tree follows from it, the node
 * map from that tree, and the cursors return to the start when a transaction changes the root
 * without setting them. setupEditorParts fills one editorParts step by step, while helpers and
 * handlers copy what is there at that moment, so a field must be assigned before the first step
 * that uses it. States and handlers are registered in the caller's scope.
 */
#include "ui/editor/editor.h"

#include <optional>
#include <string>

#include "qt/derived_state.h"
#include "qt/double_mod_key_events.h"
#include "qt/drag_events.h"
#include "qt/menu.h"
#include "qt/modifiers.h"
#include "qt/offered_action.h"
#include "qt/on.h"
#include "qt/painter.h"
#include "qt/round.h"
#include "qt/text_services.h"
#include "qt/tool_bar.h"
#include "qt/window.h"
#include "rx/debounce.h"
#include "ui/editor/click_op_run.h"
#include "ui/editor/cursor_commands.h"
#include "ui/editor/drag.h"
#include "ui/editor/editing_copy.h"
#include "ui/typeset/a11y.h"
#include "ui/typeset/background.h"
#include "ui/typeset/layout.h"
#include "ui/typeset/render.h"
#include "ui/typeset/typesetting3.h"
#include "util/panic.h"

namespace ui {

namespace {

// Where the caret starts: before the first line of a sheet, else before
// the root.
Cursors initialCursors(const ExprP& root) {
  if (root && root->type == ExprType::Sheet) {
    if (root->children.empty()) util::Panic("");
    return CollapsedCursors({false, root->children.front()});
  }
  return CollapsedCursors({false, root});
}

// What a screen reader hears of the editor: the tree with its cursors and,
// when something is selected, the selection on its own.
std::string description(const editorParts& e) {
  const ExprP& root = e.states.root.peekValue();
  const Cursors& c = e.states.cursors.peekValue();
  // The worksheet text also needs the node map, so e.nodeMap must be set before this can run.
  std::string text = (e.type & kEditorWorksheet)
                         ? worksheetAltText(root, c, e.nodeMap.peekValue())
                         : ExprAltText(root, &c);
  const Selection& s = c.selection;
  if (const ExprP selected = exprFromSelection(s.parent, s.indexes, s.selected, root)) {
    text += "; 選択範囲 " + ExprAltText(selected, nullptr);
  }
  return text;
}

void announce(const editorParts& e) {
  // Tested first so that the description is not built when nobody listens.
  if (!qt::A11yActive()) return;
  qt::Announce(description(e), 0, e.widget);
}

void setupAnnouncements(const editorParts& e) {
  const qt::Pkg& pkg = e.pkg;
  // The handlers outlive this call, so they hold a copy. It contains only what has been assigned
  // so far: states, nodeMap and respNodes must be set before this function runs.
  const auto parts = e;
  // A quick run of cursor moves gives one announcement after the last of them. Focus is tested
  // when the delay ends, so an editor left in the meantime stays silent.
  qt::On<rx::EmptyValue>(rx::DebounceTime(e.states.cursors.ObserveTxnFinish(), 500), pkg,
                         [parts](const rx::EmptyValue&) {
                           if (parts.widget.HasFocus()) announce(parts);
                         });
  qt::On<rx::EmptyValue>(qt::DoubleModKeyEvents(e.widget, qt::CTRL()), pkg,
                         [parts](const rx::EmptyValue&) { announce(parts); });
  // A worksheet's double Shift reads the current line's result; a line
  // without one says nothing.
  if (!(e.type & kEditorWorksheet)) return;
  qt::On<rx::EmptyValue>(qt::DoubleModKeyEvents(e.widget, qt::SHIFT()), pkg,
                         [parts](const rx::EmptyValue&) {
                           if (!qt::A11yActive()) return;
                           const std::string text = worksheetRespAltText(
                               parts.states.root.peekValue(), parts.states.cursors.peekValue(),
                               parts.nodeMap.peekValue(), parts.respNodes.peekValue());
                           if (!text.empty()) qt::Announce(text, 0, parts.widget);
                         });
}

// The floating tool bar of a field, shown while the field has focus.
qt::ToolBar setupFieldToolBar(const editorParts& e, EditorToolBarPosition position,
                       const std::vector<qt::Menu>& submenus, const qt::Action& endEditing) {
  const qt::Pkg& pkg = e.pkg;
  const qt::Widget widget = e.widget;
  const qt::Widget window = widget.Window();
  const qt::ToolBar bar = qt::CreateToolBar(window, pkg);
  for (const qt::Menu& m : submenus) bar.AddMenu("", m, pkg);
  bar.AddSeparator();
  bar.AddAction(endEditing);

  // Works in window coordinates, as the bar is created on the window, and aligns the right edges:
  // a field at x 100 with width 300 and a bar 120 wide put the bar at x 280.
  const auto place = [bar, widget, window, position] {
    const qt::Extent hint = bar.SizeHint();
    const qt::Point at = widget.MapToGlobal(0, 0);
    const qt::Point origin = window.MapToGlobal(0, 0);
    const double px = at.x - origin.x, py = at.y - origin.y;
    const qt::Extent size = widget.Size();
    // For a field at y 200 with height 30 and a bar 40 high, position 0 gives 160, position 1
    // gives 230 and any other value 0.
    const double top = position == 0 ? py - hint.height : position == 1 ? py + size.height : 0;
    bar.Move(qt::Round(px + size.width - hint.width), qt::Round(top));
    bar.Resize(qt::Round(hint.width), qt::Round(hint.height));
  };
  const auto shown = [bar, widget, place] {
    if (widget.HasFocus()) {
      place();
      bar.Show();
      bar.Raise();
    } else {
      bar.Hide();
    }
  };
  // Run once by hand, because the field may already have the focus and then no event would show
  // the bar.
  place();
  shown();
  widget.OnFocusIn(pkg, shown);
  widget.OnFocusOut(pkg, shown);
  // The bar is not a child of the field, so it has to be moved along whenever the field moves or
  // changes size.
  widget.OnMove(pkg, place);
  widget.OnResize(pkg, place);
  return bar;
}

// The worksheet's chain over the owner's evaluation; an owner that gives no
// request, Response or configuration gets States of its own (no answers).
worksheetStates setupWorksheetOf(const Editor& editor, const qt::State<ExprP>& root,
                                 const qt::State<DataMap>& dataMap, const qt::Widget& widget,
                                 const qt::Pkg& pkg) {
  qt::MultiState<RequestP> requests = editor.Request;
  // The chain needs real States to read, so a null handle is replaced by one that lives in this
  // editor's scope.
  if (requests.Null()) requests = qt::UseMultiState<RequestP>(pkg);
  qt::State<ResponseP> response = editor.Response;
  if (response.Null()) response = qt::UseState<ResponseP>(std::make_shared<const Response>(), {}, pkg);
  qt::State<CompilerConfigP> config;
  if (editor.CompilerConfig.Null()) {
    config = qt::UseState<CompilerConfigP>(std::make_shared<const CompilerConfig>(), {}, pkg);
  } else {
    // The owner holds the configuration by value, while the chain takes a shared pointer; each
    // recomputation wraps a new immutable copy.
    config = qt::UseState1(editor.CompilerConfig, {}, pkg, [c = editor.CompilerConfig] {
      return std::make_shared<const CompilerConfig>(c.Val());
    });
  }
  return setupWorksheet(root, requests, response, dataMap, config, editor.Style, widget, pkg);
}

MatrixSizeWindowFn& matrixSizeWindow() {
  // Created on first use, so the order in which the program's static objects are set up does not
  // matter. It is empty until SetMatrixSizeWindow runs, and calling an empty std::function throws,
  // so it must be tested first.
  static MatrixSizeWindowFn show;
  return show;
}

}  // namespace

void SetMatrixSizeWindow(MatrixSizeWindowFn show) {
  matrixSizeWindow() = std::move(show);
}

// Declared here for the handlers: the seam's current value.
const MatrixSizeWindowFn& currentMatrixSizeWindow() {
  return matrixSizeWindow();
}

std::shared_ptr<const editorParts> setupEditorParts(const qt::Widget& widget, const qt::Pkg& pkg,
                                                    const Editor& editor) {
  // Keys, caret and the field's tool bar all depend on the focus, so a widget that cannot take it
  // is rejected before anything is set up.
  if (!widget.AcceptsFocus()) util::Panic("invalid argument");
  widget.SetAccessibleName("エディター");
  auto parts = std::make_shared<editorParts>();
  editorParts& e = *parts;
  e.widget = widget;
  e.type = editor.Type;
  e.style = editor.Style;
  e.actions = editor.Actions;
  e.pkg = pkg;
  const bool worksheet = editor.Type & kEditorWorksheet;
  const bool field = editor.Type & kEditorField;
  const qt::State<Style> style = editor.Style;

  // The content and its undo stacks.
  const qt::State<ExprP> root = qt::UseState<ExprP>(editor.InitExpr, {}, pkg);
  const qt::State<DataMap> dataMap = qt::UseState<DataMap>(editor.InitDataMap, {}, pkg);
  const qt::State<editorUndoStacks> undo = qt::UseState<editorUndoStacks>({}, {}, pkg);

  // The laid-out tree: a worksheet's lines with their answers merged below
  // them, any other editor's tree as it stands.
  if (worksheet) {
    const worksheetStates ws = setupWorksheetOf(editor, root, dataMap, widget, pkg);
    e.rootNode = ws.root;
    e.respNodes = ws.respNodes;
    e.highlight = ws.highlight;
  } else {
    // Depends on the style as well as the root, so a change of font palette lays the tree out
    // again even when the content stays the same.
    e.rootNode = qt::UseState2(root, style, widget, pkg, [root, style] {
      NodeP n = ExprToNode2(root.peekValue(), nullptr);
      Layout(*n, style.peekValue().FontPalette);
      return n;
    });
    // An empty map rather than a null State, so that code shared with worksheets can read it
    // without asking for the editor type.
    e.respNodes = qt::UseState<RespNodesMap>({}, {}, pkg);
    e.highlight = editor.HighlightMap;
    if (e.highlight.Null()) {
      e.highlight = qt::UseState<HighlightMap>({}, {}, pkg);
    } else {
      // This State comes from the owner, so it still has to be tied to this widget and scope.
      e.highlight.Bind(widget, pkg);
    }
  }
  e.fixDimCallback = editor.FixDimCallback;
  const qt::State<HighlightMap> highlights = e.highlight;

  // The node map, and the cursors, derived from the root in every
  // transaction that does not set them itself.
  e.nodeMap = qt::UseState1(e.rootNode, {}, pkg, [n = e.rootNode] { return GenNodeMap(n.peekValue()); });
  // An edit must set root and cursors in the same transaction; otherwise this derivation sends the
  // caret back to the start.
  const qt::State<Cursors> cursors =
      qt::UseState1(root, widget, pkg, [root] { return initialCursors(root.peekValue()); });
  // Has to come before setupAnnouncements, which copies the parts.
  e.states = editorStates{root, cursors, dataMap, undo};

  setupAnnouncements(e);

  // The menus.
  const qt::Menu contextMenu = createContextMenu(editor.Type, *editor.Actions, pkg);
  const qt::Menu fieldMenu = createFieldMenu(editor.Type, *editor.Actions, pkg);
  e.contextMenu = contextMenu;
  e.fieldMenu = fieldMenu;
  if (field) {
    // The popup opens at the field's top left corner, whatever the position of the caret.
    widget.OnShortcut("Ctrl+Menu", 0, pkg, [fieldMenu, widget] { fieldMenu.Popup(widget, 0, 0); });
  }

  // Scrolling.
  e.pad = qt::UseState1(style, widget, pkg, [style, field] {
    return field ? style.peekValue().FieldPad : style.peekValue().Pad;
  });
  e.scroll = qt::UseState<Scroll>({}, widget, pkg);
  // view() copies the widget, rootNode, pad and scroll handles, so all four must be assigned by
  // now.
  scrollInit(e.view(), cursors, e.nodeMap, pkg);

  // The input popup under the caret.
  e.ime = CreateIME(0, FromSelectionR(root, cursors), BelowCursorP(e.view(), root, cursors, e.nodeMap),
                    nullptr, style, widget, pkg);

  // The pointer and the click operation under it.
  const qt::State<std::optional<qt::Point>> mouse = widget.MousePosition1(pkg);
  const clickHover hover = setupClickHover(e, mouse);
  e.hover = hover.hover;
  // One object shared by painting, the pointer shape, track presses and drags, so that the mouse
  // is tested against the bars as they were drawn. It is not a State: a change in it alone does
  // not recompute the pointer shape.
  const auto geometry = std::make_shared<scrollbarGeometry>();
  const qt::State<qt::Cursor> shape =
      qt::UseState2(mouse, e.hover, {}, pkg, [mouse, hover = e.hover, geometry] {
        const std::optional<qt::Point>& p = mouse.peekValue();
        if (!p) return qt::TextC();
        const scrollbarGeometry& g = *geometry;
        // The bars win over the content: with a horizontal bar starting at y 290, a pointer at y
        // 295 gets the plain arrow even if a click operation lies beneath.
        if ((g.horizontal.valid && p->y >= g.horizontal.y) ||
            (g.vertical.valid && p->x >= g.vertical.x)) {
          return qt::DefaultC();
        }
        if (hover.peekValue().kind != kClickNone) return qt::LinkC();
        return qt::TextC();
      });
  widget.SetCursor1(shape, pkg);

  // Field menus opened from the tool bar keep the caret shown too.
  std::vector<qt::Menu> submenus;
  // Must be filled before the paint handler is made, as that captures the vector by value. For
  // other editors it stays empty.
  if (field) submenus = createFieldSubmenus(*editor.Actions, pkg);

  const IMEP ime = e.ime;
  const ScrollView view = e.view();
  // Capturing by value also copies the editorParts behind the reference e, as it is now. Parts
  // assigned further down, such as clicks and toolBar, are not in that copy.
  widget.OnPaint(pkg, [=](qt::Painter painter, double w, double h) {
    const Style& st = style.peekValue();
    const Node& node = *view.root.peekValue();
    const Scroll& s = view.scroll.peekValue();
    const Pad& margins = view.pad.peekValue();
    drawBackground(st, painter, w, h);
    bool caret = widget.HasFocus();
    // Editors other than fields keep their caret as long as the window is active, even when
    // another widget has the focus.
    if (!caret && !field) caret = widget.Window().IsActive();
    if (!caret && field) {
      // A field without focus still shows its caret while one of its own menus or the input popup
      // is open, so the user sees where a choice will go.
      caret = contextMenu.Visible() || fieldMenu.Visible() || ime->Visible();
      for (const qt::Menu& m : submenus) caret = caret || m.Visible();
    }
    {
      // The block ends this scope before the scrollbars are drawn, so the transparent stroke
      // applies to the tree alone.
      qt::TempPkg scope;
      painter.SetStrokeColor({0, 0, 0, 0}, scope);
      const qt::Point at = nodeOffset(s, margins);
      const Cursors& c = cursors.peekValue();
      const clickOp& op = e.hover.peekValue();
      // Null cursors make Render leave out caret and selection. The marks point into current State
      // values and are good only for this one paint.
      const EditorMarks marks{caret ? &c : nullptr, &highlights.peekValue(), op.node.node.get()};
      Render(node, at.x, at.y, &marks, st, painter, w, h);
    }
    drawScrollbars(s, &node, margins, st, *geometry, painter, w, h);
  });
  // The caret depends on the focus, which is not a State, so the repaint has to be requested by
  // hand.
  widget.OnFocusIn(pkg, [widget] { widget.Update(); });
  widget.OnFocusOut(pkg, [widget] { widget.Update(); });

  // The click operations, whose popups a later stage hands down;
  // worksheets give them their lines' answers.
  e.clicks = setupClickRunner(e, hover, editor.FixDimCallback);
  setupEditorKeyShortcuts(e);

  // The mouse: the bars first, then the cursors.
  widget.OnMousePress(pkg, [view, geometry](qt::MouseButton button, double x, double y) {
    pressScrollbarTrack(button, x, y, *geometry, view);
  });
  setupClickEvents(e);
  qt::On<qt::DragEvent<snapshot>>(
      drag(widget, e.scroll, e.pad, geometry, e.hover), pkg,
      [view, states = e.states, nodeMap = e.nodeMap](const qt::DragEvent<snapshot>& d) {
        // What the press hit decides the whole drag: one begun on a scrollbar only scrolls, and
        // one begun on a click operation never selects, wherever the pointer goes later.
        if (dragScrollbar(d.PressPoint, d.MovePoint, d.PressData.sg, view)) return;
        if (d.PressData.hoverOp.kind != kClickNone) return;
        const qt::Point offset = nodeOffset(view.scroll.peekValue(), view.pad.peekValue());
        const qt::Modifiers held = qt::CurrentModifiers();
        // The moving end uses the present offset, the anchor the one saved at the press. Pressed
        // at x 100 with offset 10, the anchor is 90 in the content and remains so if scrolling
        // changes the offset to -30; the pointer at x 100 then means 130.
        PlaceCursors(d.MovePoint.x - offset.x, d.MovePoint.y - offset.y,
                     d.PressPoint.x - d.PressData.offsetX, d.PressPoint.y - d.PressData.offsetY,
                     held.Ctrl(), held.Shift(), states.cursors, states.root.peekValue(),
                     nodeMap.peekValue());
      });
  widget.OnWheel(pkg, [view](double dx, double dy) { scrollByWheel(dx, dy, view); });

  init(*editor.Actions, editor.Type, root, cursors, e.nodeMap, undo, pkg);
  bindContextMenu(contextMenu, widget, e.scroll, e.pad, root, cursors, e.nodeMap, pkg);

  if (field) {
    const qt::Action endEditing =
        qt::CreateAction("emblem-unreadable", "編集を終了", "Esc", 0, pkg);
    // Esc ends the editing only while the field has the focus; in a popup
    // (the graph item dialog) a second Esc, outside the field, closes it.
    qt::offerOnFocus(endEditing, widget);
    // Losing the focus also hides the tool bar, through the focus-out handler in
    // setupFieldToolBar.
    endEditing.OnTrigger(pkg, [widget] { widget.ClearFocus(); });
    e.toolBar = setupFieldToolBar(e, editor.ToolBarPos, submenus, endEditing);
  }

  // Called at the end, when the fields assigned in this function, toolBar included, are in place.
  setupEditorActionHandlers(e);
  setupEditorMainKeys(e);
  return parts;
}

// Keeps only the two handles and drops its own hold on the parts, so handlers must own copies of
// what they use and not refer back to the parts object.
std::pair<qt::State<ExprP>, qt::State<DataMap>> SetupEditor(const qt::Widget& widget,
                                                            const qt::Pkg& pkg,
                                                            const Editor& editor) {
  const auto parts = setupEditorParts(widget, pkg, editor);
  return {parts->states.root, parts->states.dataMap};
}

}  // namespace ui
