/*
 * Builds one ui::Data in memory from formula texts, so that the benchmarks can encode and decode
 * the same content on every run. LargeDocument starts from the blank document, appends to its
 * lines and its graph list, and sends each formula text through Parse.
 */
#pragma once
// A large document: 2,000 worksheet lines (every fourth with a display unit)
// and 20 graph windows of 10 functions each.

#include <string>

#include "df/text.h"
#include "ui/document/data.h"
#include "ui/expr/expr_text.h"

namespace benchdoc {

// Takes the value without looking at an error, so the text has to be well formed.
inline ui::ExprP Parse(const std::string& text) {
  return ui::ParseExpr(text).value;
}

inline ui::Data LargeDocument() {
  ui::Data d = ui::BlankData();
  for (int i = 0; i < 2000; ++i) {
    const std::string n = std::to_string(i);
    ui::Line line{Parse("(= (# v : " + n + ") (+ (* $9.81$m,1,1$s,-2,1 (# t : 2)) (/ (sin : (* " +
                        n + " x)) (~ : (+ a b)))))"),
                  nullptr};
    if (i % 4 == 0) line.Unit = Parse("$1.0$km,1,1$h,-1,1");
    d.Lines.push_back(std::move(line));
  }
  for (int g = 0; g < 20; ++g) {
    ui::Graph graph = ui::BlankGraph();
    graph.Variable = Parse("x");
    graph.VariableOffset = ui::IntoGraphOffset(df::MustLoad("-12.5"));
    graph.VariableScale.V = g;
    for (int i = 0; i < 10; ++i) {
      graph.Items.push_back(ui::GraphItem{Parse("(* " + std::to_string(i + 1) + " (sin : x))"),
                                          ui::LineStyle{"solid_line"},
                                          util::Color{static_cast<std::uint16_t>(i * 300), 800, 500, 0},
                                          false, "曲線 " + std::to_string(i)});
    }
    d.GraphList.push_back(std::move(graph));
  }
  return d;
}

}  // namespace benchdoc
