#pragma once
// The edit frame: every change to an editor's tree copies the editor's
// four States, pushes an undo step of the content before the edit, runs a
// pure tree routine on the copies and, only when the routine changed
// something, commits the four copies in one transaction (observers see the
// root, cursors, data map and stacks change together) and writes the edit's
// label on standard error. An edit that would nest a line deeper than
// kMaxExprDepth is refused there: nothing is committed and the label and
// the reason go to standard error, as a refused paste's diagnostic does.
// An edit that only moves the cursor commits the cursors alone and makes no
// step. Undo and Redo restore whole steps.

#include <string>

#include "qt/action.h"
#include "qt/state.h"
#include "qt/state_buffer.h"
#include "ui/editor/undo.h"
#include "ui/expr/cursor.h"
#include "ui/expr/expr_data.h"

namespace ui {

// Everything an undo step restores.
struct editorContent {
  ExprP root;
  Cursors cursors;
  DataMap dataMap;
};

using editorUndoStacks = genericUndoStacks<editorContent>;

// The four States an edit changes together.
struct editorStates {
  qt::State<ExprP> root;
  qt::State<Cursors> cursors;
  qt::State<DataMap> dataMap;
  qt::State<editorUndoStacks> undo;
};

// The copies of one edit and its two ways of ending. Dropping the frame
// without either commits nothing.
class editFrame {
 public:
  editFrame(std::string label, undoTagP tag, const editorStates& states);

  ExprP& root() { return *root_.ptr; }
  Cursors& cursors() { return *cursors_.ptr; }
  DataMap& dataMap() { return *data_.ptr; }

  // The four copies in one transaction (root, cursors, data map, stacks),
  // then the label on standard error; false, with nothing committed, when
  // the new root is too deep.
  bool commit() const;
  // The cursors copy alone; the pushed step is dropped, nothing printed.
  void commitCursorsOnly() const;

 private:
  std::string label_;
  ExprP before_;
  qt::Buffer<ExprP> root_;
  qt::Buffer<Cursors> cursors_;
  qt::Buffer<DataMap> data_;
  qt::Buffer<editorUndoStacks> undo_;
};

// Whether the lines of after that are not lines of before keep to
// kMaxExprDepth: the frame's test of a new root. The lines before were
// admitted when they were read or made, and a sheet adds no level, so only
// what the edit built is measured.
bool keepsDepthLimit(const ExprP& before, const ExprP& after);

// The frame with the caller's tag (null: a step of its own).
editFrame do2(const std::string& label, const undoTagP& tag, const editorStates& states);
inline editFrame do1(const std::string& label, const undoTagP& tag, const editorStates& states) {
  return do2(label, tag, states);
}
// `do` is a keyword here.
inline editFrame doEdit(const std::string& label, const editorStates& states) {
  return do2(label, nullptr, states);
}

// For an edit of the data map alone: the step records the given root and
// cursors with the current data map; the commit writes the data map and the
// stacks in one transaction and prints the label.
class dataFrame {
 public:
  dataFrame(std::string label, undoTagP tag, const ExprP& root, const Cursors& cursors,
            const qt::State<DataMap>& dataMap, const qt::State<editorUndoStacks>& undo);

  DataMap& dataMap() { return *data_.ptr; }
  void commit() const;

 private:
  std::string label_;
  qt::Buffer<DataMap> data_;
  qt::Buffer<editorUndoStacks> undo_;
};
dataFrame do3(const std::string& label, const undoTagP& tag, const ExprP& root,
              const Cursors& cursors, const qt::State<DataMap>& dataMap,
              const qt::State<editorUndoStacks>& undo);

// Restore the step before or after; "undo <label>" or "redo <label>" on
// standard error, nothing when there is no step.
void Undo(const editorStates& states);
void Redo(const editorStates& states);

// The Undo and Redo actions' texts: "取り消し" and "やり直し", with the step's
// label in brackets while enabled.
void updateActions(const editorUndoStacks& stacks, const qt::Action& undoAction,
                   const qt::Action& redoAction);

}  // namespace ui
