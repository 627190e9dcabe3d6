// What each opening of a numeric result's menu does for the unit conversion
// actions: the previous preparation disposed, then the five actions enabled
// with their option menus (and the custom unit popup) built for the unit.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <optional>

#include "bridge/testing/loop.h"
#include "qt/glyph_run.h"
#include "qt/main_window.h"
#include "qt/pkg.h"
#include "qt/toolkit.h"
#include "ui/typeset/colorpalette.h"
#include "ui/typeset/embedded_fonts.h"
#include "ui/typeset/fontpalette.h"
#include "ui/typeset/typesetting1.h"
#include "ui/unitconv/unitconv_menu.h"

namespace {

struct owner {
  owner() {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    qt::Init();
    ui::Style st;
    st.FontPalette = ui::LoadFontPalette(20, 1, std::nullopt, scope.pkg);
    st.ColorPalette = ui::DefaultColorPalette();
    st.ImeInputFont =
        qt::CreateRawFont(ui::EmbeddedFontBytes(ui::EmbeddedFont::InputPopup), 24, scope.pkg);
    style = qt::UseState<ui::Style>(st, {}, scope.pkg);
    window = qt::CreateMainWindow(0, "", "", 400, 300, {}, scope.pkg);
    actions = ui::createUnitConvActions(scope.pkg);
    node = ui::EmptyN();
    node->width = 60;
    node->height = 24;
  }

  qt::CreatedPkg scope = qt::CreatePkg();
  qt::State<ui::Style> style;
  qt::Window<qt::MainWindowWidgets> window;
  ui::unitConvActions actions;
  ui::NodeP node;
};

owner& sharedOwner() {
  static owner* o = new owner;  // the toolkit stays up for the whole run
  return *o;
}

// 0 metre (the largest length group), 1 metre per second squared (two
// partial entries), 2 joule (a known dimension with product forms), 3 a
// pure number.
void BM_UnitConvPrepare(benchmark::State& state) {
  owner& o = sharedOwner();
  const ng::UnitMap units[] = {ng::unit1("m", 1), ng::unit2("m", 1, "s", -2), ng::unit1("J", 1),
                               ng::EmptyUnit()};
  const ng::UnitMap& u = units[state.range(0)];
  std::optional<qt::CreatedPkg> current;
  for (auto _ : state) {
    if (current) current->dispose();
    current = qt::CreateSubpkg(o.scope.pkg);
    benchmark::DoNotOptimize(ui::setupUnitConvActions(
        u, o.actions, ui::NodeGeometry{o.node, 10, 10}, 0, 0, o.window.Widgets->CentralWidget,
        o.style, current->pkg, [](const ng::UnitMap&) {}));
  }
  if (current) current->dispose();
  varnel_testing::flushDeferredDeletions();
}
BENCHMARK(BM_UnitConvPrepare)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

}  // namespace
