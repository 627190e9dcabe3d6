#pragma once
// A graph window opened for real, offscreen, with an engine that answers
// its Elements on request; for the tests of moving around the plane and of
// the function list.

#include <memory>
#include <vector>

#include "qt/multi_state.h"
#include "qt/state.h"
#include "ui/eval/eval_pass.h"
#include "ui/typeset/typeset_fixture.h"
#include "ui/win_graph/win_graph.h"

namespace uitest {

class GraphWindowFixture : public TypesetTest {
 protected:
  GraphWindowFixture();
  // A popup or modal window still open (an earlier test's, or this one's
  // after a failure) would take the input of the window under test.
  void SetUp() override;
  void TearDown() override;

  // x as variable and no items, or the items given as S-expression texts.
  static ui::Graph graphOf(std::vector<const char*> functions);

  // Opened, shown and settled, with the view resized to w × h when given.
  ui::graphWindowP open(const ui::Graph& g, int w = 0, int h = 0);
  void sizeView(const ui::graphWindowP& w, int width, int height);
  // Every Element of the window answered by the engine.
  void answer();
  std::vector<ui::ElementP> elements() const;

  static const ui::graphBuild& build(const ui::graphWindowP& w) { return **w->current; }
  static int undoSteps(const ui::graphWindowP& w) { return w->states.undoStacks.Val().undo.size(); }
  static std::string text(const qt::Action& a) { return a.getPropString("text"); }

  qt::MultiState<ui::Graph> graphs;
  qt::MultiState<ui::RequestP> requests;
  qt::State<ui::ResponseP> response;
  qt::State<ui::CompilerConfig> compilerConfig;
  qt::State<ui::Style> styleState;
  std::shared_ptr<ui::Evaluator> evaluator;
};

}  // namespace uitest
