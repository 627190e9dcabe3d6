#pragma once
// Editor trees with cursors written as one line: the text form with "|" at
// the caret's edge and "¦" at the anchor's edge when it differs, so
// "(+ x| y)" is the caret after x and "(+ ¦a b|)" a selection from before a
// to after b. The tree is laid out with the real fonts, so keys see true
// baselines and centres, and laid out again after every edit.
//
// Keys: Left Right Up Down with the prefixes S- (Shift), C- (Ctrl), C-S-;
// Tab, S-Tab; BS, Del; "Paste TEXT" (TEXT in the text form); Copy;
// "press A", "C-S-press A", "S-press A" (at the centre of the node whose
// text is A) and "drag A > B" (press in A, move to B); "op WORD", "root N",
// "matrix RxC", "infinity", "input TEXT". Through the edit frame on the
// four States: + , - / \\ = _ ^ Bar dot A-dot cross, line-below,
// line-above, lines-up, lines-down, Undo, Redo; A- (Alt) for dot.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "qt/state.h"
#include "ui/editor/editor_undo.h"
#include "ui/expr/cursor.h"
#include "ui/expr/expr_data.h"
#include "ui/typeset/expr_nodemap.h"
#include "ui/typeset/typeset_fixture.h"

namespace uitest {

// (tree and cursors, keys) -> (tree and cursors[, selected expression]).
struct keyRow {
  const char* start;
  std::vector<const char*> keys;
  const char* end;
  const char* selection = nullptr;  // checked when given
};

class keyReplay;

class EditorTest : public TypesetTest {
 protected:
  EditorTest();
  ~EditorTest() override;

  // A tree with its cursors (the selection derived from them).
  void load(std::string_view marked);
  // The present tree and cursors, marked.
  std::string shown() const;
  // The text of the selected expression, "" without a selection.
  std::string selected() const;
  // Loads each row's start, runs its keys and checks the end.
  void run(const std::vector<keyRow>& rows);
  // Runs the key; edits relayout.
  void key(std::string_view k);
  // The keys that go through the edit frame; false for others.
  bool frameKey(const std::string& name, bool alt);
  // Lays out the present root and rebuilds the node map.
  void relayout();

  // The node whose text is this, first in pre-order.
  ui::ExprP named(std::string_view text) const;
  // The centre of its box.
  double centreX(const ui::ExprP& e) const;
  double centreY(const ui::ExprP& e) const;

  // Mirrors of the States, read back after each key.
  ui::ExprP root;
  ui::DataMap data;
  qt::State<ui::Cursors> cursors;
  ui::editorStates states;
  ui::NodeMap map;
  ui::NodeP nodes;
  // What the last Copy gave, and the last deletion's outcome.
  std::string copied;
  int deleted = 0;

 private:
  // Real editors for run's second pass of each row.
  std::unique_ptr<keyReplay> replay_;
};

// The marked text of a tree and cursors.
std::string markedText(const ui::ExprP& root, const ui::Cursors& c);

// The tree of a marked text and its two cursors (the selection not
// derived); a null root for a text that does not parse or is not written
// canonically, and cursors on nothing without marks.
struct markedTree {
  ui::ExprP root;
  ui::Cursors cursors;
};
markedTree parseMarked(std::string_view marked);

}  // namespace uitest
