// What the editor's actions do: each trigger runs one edit on this
// editor's States. Copy, cut and paste go through the system clipboard,
// whose only format is the expression text form; paste failures are
// diagnostics on standard error and leave the content as it was.

#include <cstdio>
#include <string>
#include <string_view>

#include "df/text.h"
#include "qt/image_output.h"
#include "qt/offered_action.h"
#include "qt/on.h"
#include "qt/text_services.h"
#include "ui/compile/compile_tools.h"
#include "ui/editor/cursor_commands.h"
#include "ui/editor/edit_operations.h"
#include "ui/editor/editing_copy.h"
#include "ui/editor/editor.h"
#include "ui/expr/expr_json.h"
#include "ui/expr/expr_quantity.h"
#include "ui/expr/expr_text.h"
#include "ui/typeset/expr_export_img.h"

namespace ui {

const MatrixSizeWindowFn& currentMatrixSizeWindow();

namespace {

ExprP selectionExpr(const editorParts& e) {
  const Selection& s = e.states.cursors.peekValue().selection;
  return exprFromSelection(s.parent, s.indexes, s.selected, e.states.root.peekValue());
}

void diagnose(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stderr);
}

std::string_view trimmed(std::string_view t) {
  constexpr std::string_view blanks = " \t\r\n";
  const std::size_t first = t.find_first_not_of(blanks);
  if (first == std::string_view::npos) return {};
  return t.substr(first, t.find_last_not_of(blanks) - first + 1);
}

// The clipboard text as an expression, or null after its diagnostic.
ExprP pastedExpr(std::string text, bool worksheet) {
  if (text.empty()) {
    diagnose("nothing to paste\n");
    return nullptr;
  }
  if (text.size() > 5 && text.starts_with("[data]")) {
    if (const std::size_t nl = text.find('\n'); nl != std::string::npos) text.erase(0, nl + 1);
  }
  // A copied field or line that this program cannot read pastes as it was
  // copied, its text kept; the other lines of a sheet read as they are.
  util::Result<ExprP> parsed = ReadClipboardExpr(text);
  if (parsed.err) {
    // A plain decimal number is taken as a quantity.
    const std::string_view number = trimmed(text);
    if (df::parseExact(number)) parsed = ParseExpr("$" + std::string(number));
  }
  if (parsed.err) {
    diagnose("cannot paste: unable to parse clipboard text\n");
    return nullptr;
  }
  ExprP e = parsed.value;
  if (!e) {
    diagnose("cannot paste: nil expression\n");
    return nullptr;
  }
  if (e->type == ExprType::Sheet && !worksheet) {
    diagnose("cannot paste: multiple lines\n");
    return nullptr;
  }
  // An integer beyond 32 bits is kept as a quantity with the same digits.
  if (e->type == ExprType::Number && !compileNumber(e->content).second) {
    e = Expr0(ExprType::Quantity, encodeQuantity(e->content + ".0", {}));
  }
  return e;
}

void saveImage(const editorParts& e, std::string_view filter, std::string_view extension,
               const PaintFunction& paint) {
  if (const ExprP selected = selectionExpr(e)) {
    SaveImage(selected, e.style.peekValue(), filter, extension, paint);
  }
}

}  // namespace

void editorCopy(const editorParts& e) {
  if (const ExprP selected = selectionExpr(e)) qt::ClipboardWriteText(exprS(selected));
}

void editorCut(const editorParts& e) {
  if (const ExprP removed = Cut(e.states, e.nodeMap.peekValue())) {
    qt::ClipboardWriteText(exprS(removed));
  }
}

void editorPaste(const editorParts& e) {
  const ExprP pasted = pastedExpr(qt::ClipboardReadText(), e.type & kEditorWorksheet);
  if (pasted) Paste(pasted, e.states, e.nodeMap.peekValue());
}

void setupEditorActionHandlers(const editorParts& e) {
  const auto parts = std::make_shared<const editorParts>(e);
  const EditorActions& a = *e.actions;
  const qt::Pkg& pkg = e.pkg;
  const bool worksheet = e.type & kEditorWorksheet;

  // The keys of the actions this editor offers act while it has the focus;
  // the line actions are a worksheet's only.
  for (const qt::Action& x : a.all()) {
    const bool line = x == a.NewLineAbove || x == a.NewLineBelow || x == a.MoveLineAbove ||
                      x == a.MoveLineBelow;
    if (!line || worksheet) qt::offerOnFocus(x, e.widget);
  }

  const auto on = [&](const qt::Action& x, std::function<void(const editorParts&, const NodeMap&)> f) {
    x.OnTrigger(pkg, [parts, f = std::move(f)] { f(*parts, parts->nodeMap.peekValue()); });
  };
  on(a.SelectAll, [](const editorParts& p, const NodeMap& m) {
    SelectAll(p.states.root.peekValue(), m, p.states.cursors);
  });
  on(a.Copy, [](const editorParts& p, const NodeMap&) { editorCopy(p); });
  on(a.SaveSVG,
     [](const editorParts& p, const NodeMap&) { saveImage(p, "SVG", "svg", qt::PaintSVG); });
  on(a.SavePNG,
     [](const editorParts& p, const NodeMap&) { saveImage(p, "PNG", "png", qt::PaintPNG); });
  if (!e.editable()) return;

  on(a.Undo, [](const editorParts& p, const NodeMap&) { Undo(p.states); });
  on(a.Redo, [](const editorParts& p, const NodeMap&) { Redo(p.states); });
  on(a.Cut, [](const editorParts& p, const NodeMap&) { editorCut(p); });
  on(a.Paste, [](const editorParts& p, const NodeMap&) { editorPaste(p); });
  if (worksheet) {
    on(a.NewLineAbove, [](const editorParts& p, const NodeMap& m) { NewLine(false, p.states, m); });
    on(a.NewLineBelow, [](const editorParts& p, const NodeMap& m) { NewLine(true, p.states, m); });
    on(a.MoveLineAbove,
       [](const editorParts& p, const NodeMap& m) { MoveLines(false, p.states, m); });
    on(a.MoveLineBelow,
       [](const editorParts& p, const NodeMap& m) { MoveLines(true, p.states, m); });
  }
  on(a.Matrix, [](const editorParts& p, const NodeMap&) {
    const MatrixSizeWindowFn& show = currentMatrixSizeWindow();
    if (!show) return;
    show(p.pkg, p.widget, [states = p.states, nodeMap = p.nodeMap](int rows, int columns) {
      InsertMatrix(rows, columns, states, nodeMap.peekValue());
    });
  });
  const auto matrix = [&](const qt::Action& x, int rows, int columns) {
    on(x, [rows, columns](const editorParts& p, const NodeMap& m) {
      InsertMatrix(rows, columns, p.states, m);
    });
  };
  matrix(a.Vector2, 2, 1);
  matrix(a.Vector3, 3, 1);
  matrix(a.Matrix22, 2, 2);
  matrix(a.Matrix33, 3, 3);
  on(a.Infinity, [](const editorParts& p, const NodeMap& m) { InsertInfinity(p.states, m); });
  const auto radical = [&](const qt::Action& x, int order) {
    on(x, [order](const editorParts& p, const NodeMap& m) { InsertRadical(order, p.states, m); });
  };
  radical(a.Sqrt, 2);
  radical(a.Cbrt, 3);
  radical(a.Root, 0);
  on(a.Dot, [](const editorParts& p, const NodeMap& m) { BinProd("dot", false, p.states, m); });
  on(a.Cross, [](const editorParts& p, const NodeMap& m) { BinProd("cross", false, p.states, m); });
  for (const opAction& op : opActions()) {
    on(a.*op.action, [name = std::string(op.op)](const editorParts& p, const NodeMap& m) {
      InsertOperator(name, p.states, m);
    });
  }
  qt::On<ExprP>(e.ime->OnSubmit(), pkg, [parts](const ExprP& x) {
    InsertInput(x, parts->states, parts->nodeMap.peekValue());
  });
}

}  // namespace ui
