// Draws each insertion action's picture: what the action inserts into an
// empty editor, typeset with the embedded fonts at the editor's size and
// written as an SVG document named after the action's field.

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "qt/image_output.h"
#include "qt/pkg.h"
#include "qt/toolkit.h"
#include "ui/editor/editing_insert.h"
#include "ui/editor/editor_actions.h"
#include "ui/expr/expr_data.h"
#include "ui/typeset/colorpalette.h"
#include "ui/typeset/expr_export_img.h"
#include "ui/typeset/fontpalette.h"
#include "ui/typeset/typesetting3.h"

namespace {

// The tree an insertion routine leaves in an editor holding one blank.
template <class F>
ui::ExprP inserted(F insert) {
  // The insertion routine replaces or edits root through a reference, so root is the result
  // afterwards. The cursor and the node map are both made from the blank before the insertion and
  // describe that starting tree.
  ui::ExprP root = ui::ExprBlank();
  ui::Cursors c = ui::CollapsedCursors({false, root});
  ui::DataMap data = ui::EmptyDataMap();
  const ui::NodeMap map = ui::GenNodeMap(ui::ExprToNode(root));
  // A refused insertion becomes a null picture, which main reports by name.
  if (!insert(root, c, data, map)) return nullptr;
  return root;
}

ui::ExprP pictured(std::string_view name) {
  using namespace ui;
  for (const opAction& op : opActions()) {
    const auto& table = editorActionTable();
    // An operator action carries no name of its own: its field is looked up in the action table,
    // and the name found there is compared. An action without a row is skipped.
    const auto row = std::find_if(table.begin(), table.end(),
                                  [&](const editorActionRow& r) { return r.field == op.action; });
    if (row == table.end() || row->name != name) continue;
    return inserted([&](ExprP& root, Cursors& c, DataMap& d, const NodeMap& m) {
      return insertNonVaOperatorIntoCursorsRange(std::string(op.op), root, c, d, m);
    });
  }
  // These two are built directly as a product of two blanks, with no insertion routine involved.
  if (name == "Dot" || name == "Cross") {
    return makeExpr(ExprType::VectorProduct, name == "Dot" ? "⋅" : "×", 0,
                    {ExprBlank(), ExprBlank()});
  }
  // Root passes order 0 to the radical routine, so "not a radical" needs a different value, -1,
  // and the test below must accept zero.
  const int order = name == "Sqrt" ? 2 : name == "Cbrt" ? 3 : name == "Root" ? 0 : -1;
  if (order >= 0) {
    return inserted([&](ExprP& root, Cursors& c, DataMap& d, const NodeMap& m) {
      return insertRadicalIntoCursorsRange(order, root, c, d, m);
    });
  }
  if (name == "Infinity") return Expr0(ExprType::Infinity, {});
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: editor-icons FOLDER\n");
    return 2;
  }
  qt::Init();
  // A picture that fails sets the status to 1 but the loop goes on, so one run reports every
  // failure; 2 is kept for wrong usage.
  int status = 0;
  {
    auto [pkg, dispose] = qt::CreatePkg();
    ui::Style style;
    style.FontPalette = ui::LoadFontPalette(20, 1, std::nullopt, pkg);
    style.ColorPalette = ui::DefaultColorPalette();
    for (const ui::editorActionRow& r : ui::editorActionTable()) {
      if (r.icon != "*") continue;
      const ui::ExprP e = pictured(r.name);
      if (!e) {
        std::fprintf(stderr, "no picture for %s\n", std::string(r.name).c_str());
        status = 1;
        continue;
      }
      auto svg = ui::ExportImage(e, style, qt::PaintSVG);
      if (svg.err) {
        std::fprintf(stderr, "%s: %s\n", std::string(r.name).c_str(), svg.err->Error().c_str());
        status = 1;
        continue;
      }
      const std::string path = std::string(argv[1]) + "/" + std::string(r.name) + ".svg";
      if (util::Err err = ui::WriteImageFile(path, svg.value)) {
        std::fprintf(stderr, "%s\n", err->Error().c_str());
        status = 1;
      }
    }
    // The fonts in style were loaded with pkg, so it is released after the last picture has been
    // written.
    dispose();
  }
  qt::Dispose();
  return status;
}
