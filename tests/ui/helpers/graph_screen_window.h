#pragma once
// What a graph window on the real display binds to, for the screen tests:
// its States, and a style whose input popups have their font.

#include <optional>
#include <vector>

#include "qt/glyph_run.h"
#include "qt/multi_state.h"
#include "qt/pkg.h"
#include "qt/state.h"
#include "ui/expr/expr_text.h"
#include "ui/typeset/embedded_fonts.h"
#include "ui/typeset/fontpalette.h"
#include "ui/win_graph/win_graph.h"

namespace uitest {

struct GraphScreenWindow {
  explicit GraphScreenWindow(const qt::Pkg& pkg)
      : pkg(pkg),
        graphs(qt::UseMultiState<ui::Graph>(pkg)),
        requests(qt::UseMultiState<ui::RequestP>(pkg)),
        response(qt::UseState(ui::ResponseP(), {}, pkg)),
        cfg(qt::UseState(ui::CompilerConfig{}, {}, pkg)),
        styleState(qt::UseState(styleOf(pkg), {}, pkg)) {}

  // A graph of x with the functions given as S-expression texts, solid, blue.
  static ui::Graph graphOf(const std::vector<const char*>& functions) {
    ui::Graph g = ui::BlankGraph();
    g.Variable = ui::ParseExpr("x").value;
    for (const char* f : functions) {
      ui::GraphItem item;
      item.Function = ui::ParseExpr(f).value;
      item.LineStyle.V = "solid_line";
      item.Color = util::Color{2600, 1000, 500, 0};
      g.Items.push_back(item);
    }
    return g;
  }

  ui::graphWindowP open(const ui::Graph& g) const {
    return ui::openGraphWindow(g, false, graphs, requests, response, cfg, styleState, pkg);
  }

  qt::Pkg pkg;
  qt::MultiState<ui::Graph> graphs;
  qt::MultiState<ui::RequestP> requests;
  qt::State<ui::ResponseP> response;
  qt::State<ui::CompilerConfig> cfg;
  qt::State<ui::Style> styleState;

 private:
  static ui::Style styleOf(const qt::Pkg& pkg) {
    ui::Style style;
    style.FontPalette = ui::LoadFontPalette(20, 1, std::nullopt, pkg);
    style.ImeInputFont =
        qt::CreateRawFont(ui::EmbeddedFontBytes(ui::EmbeddedFont::InputPopup), 24, pkg);
    return style;
  }
};

}  // namespace uitest
