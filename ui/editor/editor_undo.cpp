/*
 * Makes each edit on private copies of the editor's States and publishes them in one step,
 * together with the undo entry that reverses it. A frame is created first, which records the
 * content before the edit; the caller then changes the frame's copies and commits. Undo and Redo
 * follow the same pattern through restore. A frame that is never committed changes nothing, its
 * undo entry included.
 */
#include "ui/editor/editor_undo.h"

#include <span>
#include <string>
#include <unordered_set>

#include "util/trace_line.h"

namespace ui {

editFrame::editFrame(std::string label, undoTagP tag, const editorStates& states)
    : label_(std::move(label)),
      before_(states.root.peekValue()),
      root_(states.root.Buffer().second),
      cursors_(states.cursors.Buffer().second),
      data_(states.dataMap.Buffer().second),
      undo_(states.undo.Buffer().second) {
  // The copies are still unedited here, so the entry holds the content to return to. The label is
  // copied, not moved, because commit() traces it later.
  undo_.ptr->push(label_, editorContent{*root_.ptr, *cursors_.ptr, *data_.ptr}, std::move(tag));
}

// Lines are compared by pointer, so only new or rebuilt ones are measured: replacing the second of
// three lines measures that line alone. A line already too deep therefore does not block edits
// elsewhere, as long as edits reuse the untouched line nodes. A root that is not a sheet counts as
// one line.
bool keepsDepthLimit(const ExprP& before, const ExprP& after) {
  const auto lines = [](const ExprP& root) {
    return root && root->type == ExprType::Sheet ? std::span<const ExprP>(root->children)
                                                 : std::span<const ExprP>(&root, 1);
  };
  std::unordered_set<const Expr*> kept;
  for (const ExprP& line : lines(before)) kept.insert(line.get());
  for (const ExprP& line : lines(after)) {
    if (!kept.contains(line.get()) && exprDepth(line) > kMaxExprDepth) return false;
  }
  return true;
}

// On false nothing has been published, so content, cursors and undo history stay as they were and
// only the refusal is traced.
bool editFrame::commit() const {
  if (!keepsDepthLimit(before_, *root_.ptr)) {
    util::WriteTraceLine(label_ + "：式の入れ子が " + std::to_string(kMaxExprDepth) +
                         " 段を超えるため、編集できません");
    return false;
  }
  qt::Sync4(root_, cursors_, data_, undo_);
  util::WriteTraceLine(label_);
  return true;
}

// Drops the frame's other copies, so no undo entry is left for a mere cursor move.
void editFrame::commitCursorsOnly() const {
  qt::Sync1(cursors_);
}

editFrame do2(const std::string& label, const undoTagP& tag, const editorStates& states) {
  return editFrame(label, tag, states);
}

dataFrame::dataFrame(std::string label, undoTagP tag, const ExprP& root, const Cursors& cursors,
                     const qt::State<DataMap>& dataMap, const qt::State<editorUndoStacks>& undo)
    : label_(std::move(label)), data_(dataMap.Buffer().second), undo_(undo.Buffer().second) {
  // Root and cursors serve only to complete the undo entry; this frame never writes them back.
  undo_.ptr->push(label_, editorContent{root, cursors, *data_.ptr}, std::move(tag));
}

// The expression is unchanged, so no depth check is needed.
void dataFrame::commit() const {
  qt::Sync2(data_, undo_);
  util::WriteTraceLine(label_);
}

dataFrame do3(const std::string& label, const undoTagP& tag, const ExprP& root,
              const Cursors& cursors, const qt::State<DataMap>& dataMap,
              const qt::State<editorUndoStacks>& undo) {
  return dataFrame(label, tag, root, cursors, dataMap, undo);
}

namespace {

// Copies the four States, runs the step on the copies and commits them
// together when it moved.
template <class Step>
bool restore(const editorStates& states, Step step) {
  auto root = states.root.Buffer().second;
  auto cursors = states.cursors.Buffer().second;
  auto data = states.dataMap.Buffer().second;
  auto undo = states.undo.Buffer().second;
  editorContent current{*root.ptr, *cursors.ptr, *data.ptr};
  // The step receives the present content and replaces it with the content to restore. If it
  // refuses, the copies are discarded.
  if (!step(*undo.ptr, current)) return false;
  *root.ptr = current.root;
  *cursors.ptr = current.cursors;
  *data.ptr = current.dataMap;
  qt::Sync4(root, cursors, data, undo);
  return true;
}

}  // namespace

void Undo(const editorStates& states) {
  std::string label;
  if (restore(states, [&](editorUndoStacks& s, editorContent& c) {
        if (!s.pop(c)) return false;
        // Read after the pop, when the step just undone has become the one to redo.
        label = s.redoName;
        return true;
      }))
    util::WriteTraceLine("undo " + label);
}

void Redo(const editorStates& states) {
  // Read before the step runs, because popRedo works on the stacks this name comes from.
  const std::string label = states.undo.peekValue().redoName;
  if (restore(states, [](editorUndoStacks& s, editorContent& c) { return s.popRedo(c); }))
    util::WriteTraceLine("redo " + label);
}

void updateActions(const editorUndoStacks& stacks, const qt::Action& undoAction,
                   const qt::Action& redoAction) {
  stacks.updateActions("取り消し", undoAction, "やり直し", redoAction,
                       [](const std::string& name) { return name; });
}

}  // namespace ui
