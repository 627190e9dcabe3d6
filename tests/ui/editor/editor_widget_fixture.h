#pragma once
// Real editors on real widgets (offscreen): a worksheet, field or read-only
// view set up on a shown widget, its tree and cursors given in the marked
// text of editor_fixture.h, keys sent through the window system as a
// keyboard gives them (so shortcuts fire too), and the state read back.
//
// Keys: a single character types it; names Left Right Up Down Tab Backtab
// BS Del PgUp PgDn Space Return Enter Esc Menu F10 and "*" with the prefixes
// C- (Ctrl), S- (Shift), A- (Alt), as "C-S-z" or "A-S-Up".

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ui/editor/editor.h"
#include "ui/editor/view_fixture.h"

namespace uitest {

// The named key (as above) pressed and released on the focus widget of the
// widget's window.
void sendKeyName(const qt::Widget& widget, std::string_view name);

class EditorWidgetTest : public viewtest::ViewTest {
 protected:
  EditorWidgetTest();

  // An editor of that type on a new shown widget (or a child of `parent`,
  // at its place), with its own action set; the widget has the focus.
  std::shared_ptr<const ui::editorParts> open(ui::EditorType type, std::string_view marked,
                                              qt::Widget parent = {}, int width = 500,
                                              int height = 200);
  // Replaces the tree and cursors of the editor by the marked text's (the
  // undo stacks stay).
  void placeCursors(const ui::editorParts& e, std::string_view marked) const;

  // The key to the focus widget of the editor's window.
  void key(const ui::editorParts& e, std::string_view name) const;
  // Each key in turn, the loop run after each for the popup and timers.
  void keys(const ui::editorParts& e, const std::vector<std::string>& names) const;

  // The present tree and cursors, marked.
  std::string shown(const ui::editorParts& e) const;
  // The field names of the enabled actions, in record order.
  std::vector<std::string> enabledActions(const ui::editorParts& e) const;
  // The text of the action of that field name.
  std::string actionText(const ui::editorParts& e, std::string_view name) const;
  qt::Action action(const ui::editorParts& e, std::string_view name) const;

  qt::State<ui::Style> styleState;
  std::vector<std::shared_ptr<const ui::editorParts>> editors;
};

}  // namespace uitest
