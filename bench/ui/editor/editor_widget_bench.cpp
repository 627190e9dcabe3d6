// One key press into a formula field as the keyboard delivers it: the
// toolkit's key event, the main key handler, the edit through the edit
// frame, the commit of the editor's States, the new layout and node map,
// and the enabling rules of the field's actions.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bridge/testing/events.h"
#include "bridge/testing/loop.h"
#include "bridge/testing/objects.h"
#include "bridge/varnel.h"
#include "qt/glyph_run.h"
#include "qt/pkg.h"
#include "qt/toolkit.h"
#include "ui/editor/editor.h"
#include "ui/typeset/colorpalette.h"
#include "ui/typeset/embedded_fonts.h"
#include "ui/typeset/fontpalette.h"

namespace {

namespace vt = varnel_testing;

// A sum of 13 fractions: 40 nodes.
ui::ExprP fortyNodes() {
  std::vector<ui::ExprP> terms;
  for (int i = 0; i < 13; ++i) {
    terms.push_back(ui::Expr2(ui::ExprType::Fraction,
                              ui::Expr0(ui::ExprType::Symbol, std::string(1, 'a' + i)),
                              ui::Expr0(ui::ExprType::Number, std::to_string(i + 2))));
  }
  return ui::ExprL(ui::ExprType::Sum, terms);
}

void BM_EditorKeystroke(benchmark::State& state) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static const bool started = (qt::Init(), true);
  (void)started;
  auto [pkg, dispose] = qt::CreatePkg();
  ui::Style st;
  st.FontPalette = ui::LoadFontPalette(20, 1, std::nullopt, pkg);
  st.ColorPalette = ui::DefaultColorPalette();
  st.ImeInputFont = qt::CreateRawFont(ui::EmbeddedFontBytes(ui::EmbeddedFont::InputPopup), 24, pkg);
  void* window = vt::makeWidget("QWidget");
  void* field = vt::makeWidget("QWidget", window);
  qt::Widget w(qt::Object{field});
  w.setPropInt("focusPolicy", 0xb);
  vt::resizeWidget(window, 900, 200);
  vt::resizeWidget(field, 880, 120);
  vt::showWidget(window);
  ui::Editor editor;
  editor.Type = ui::kEditorField;
  editor.InitExpr = fortyNodes();
  editor.Style = qt::UseState<ui::Style>(st, {}, pkg);
  editor.Actions = ui::CreateEditorActions(pkg);
  const auto parts = ui::setupEditorParts(w, pkg, editor);
  vt::focusWidget(field);
  // The caret after the last term: "+" adds a blank term, Backspace takes
  // it away again, so every iteration edits the same tree.
  const ui::ExprP root = parts->states.root.Val();
  parts->states.cursors.Set(ui::CollapsedCursors({true, root->children.back()}));

  std::fflush(stderr);
  const int saved = dup(2);
  const int null = open("/dev/null", O_WRONLY);
  dup2(null, 2);
  bool plus = true;
  for (auto _ : state) {
    const int key = plus ? '+' : QtKey_Backspace;
    vt::pressKey(field, key, 0, plus ? "+" : "");
    plus = !plus;
  }
  std::fflush(stderr);
  dup2(saved, 2);
  close(null);
  close(saved);
  // Every keystroke is an edit: one undo step each.
  if (parts->states.undo.Val().undo.size() < static_cast<int>(std::min<std::int64_t>(state.iterations(), 1000))) {
    state.SkipWithError("a key press did not edit the field");
  }
  benchmark::DoNotOptimize(parts->nodeMap.Val().size());
  dispose();
  vt::deleteObject(window);
  vt::flushDeferredDeletions();
}
BENCHMARK(BM_EditorKeystroke);

}  // namespace
