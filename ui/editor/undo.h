#pragma once
// Undo and redo stacks for any content: steps named by the label of their
// edit, at most 1000 kept, consecutive pushes with one tag forming one step.
// Frames are never changed once pushed, and the stacks are persistent
// values: copying them shares every frame, so an edit copies its stacks
// for nothing and a dropped edit leaves the committed ones as they were.
// The editor keeps its editorContent in them (editor_undo.h), the graph
// window its graph record.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "ctn/map.h"
#include "qt/action.h"

namespace ui {

// A token compared by identity: a caller passes one to a run of edits that
// are to form one undo step. Every token made is a distinct object.
struct undoTag {
  unsigned char unnamed = 0;
};
using undoTagP = std::shared_ptr<const undoTag>;
undoTagP newUndoTag();

template <class T>
struct undoFrame {
  std::string name;
  T content;
  undoTagP tag;
};

// A persistent list of frames, oldest first.
template <class T>
class undoList {
 public:
  using FrameP = std::shared_ptr<const undoFrame<T>>;

  int size() const { return static_cast<int>(end_ - begin_); }
  bool empty() const { return end_ == begin_; }
  // The newest frame; the list must not be empty.
  const undoFrame<T>& back() const { return *frames_.Get(end_ - 1); }

  undoList pushed(FrameP f) const {
    undoList l = *this;
    l.frames_ = frames_.Inserted(end_, std::move(f));
    ++l.end_;
    return l;
  }
  undoList poppedBack() const {
    undoList l = *this;
    l.frames_ = frames_.Deleted(--l.end_);
    return l;
  }
  undoList poppedFront() const {
    undoList l = *this;
    l.frames_ = frames_.Deleted(l.begin_++);
    return l;
  }

 private:
  // Keys begin_ .. end_ - 1, so both ends are found by key.
  ctn::Map<std::int64_t, FrameP> frames_;
  std::int64_t begin_ = 0;
  std::int64_t end_ = 0;
};

inline constexpr int kMaxUndoSteps = 1000;

// Sets an Undo or Redo action: enabled or not, its text followed, when
// enabled, by " [name]".
void setUndoAction(const qt::Action& action, std::string_view text, bool enabled,
                   std::string_view name);

template <class T>
struct genericUndoStacks {
  undoList<T> undo;
  undoList<T> redo;
  // The label of the step the next Redo restores.
  std::string redoName;

  // A frame of the content before an edit; false when the newest frame
  // carries the same tag (the run of edits is one step already).
  bool push(std::string label, T content, undoTagP tag) {
    if (tag && !undo.empty() && undo.back().tag == tag) return false;
    undo = undo.pushed(std::make_shared<const undoFrame<T>>(
        undoFrame<T>{std::move(label), std::move(content), std::move(tag)}));
    while (undo.size() > kMaxUndoSteps) undo = undo.poppedFront();
    redo = {};
    redoName.clear();
    return true;
  }

  // Undo: current becomes the newest frame's content; the current content
  // goes onto the redo list under the label of the step above it.
  bool pop(T& current) { return step(undo, redo, current); }
  // Redo, the other way round (no limit, the redo list kept).
  bool popRedo(T& current) { return step(redo, undo, current); }

  bool check() const { return !undo.empty(); }
  bool checkRedo() const { return !redo.empty(); }

  // The frame name in brackets is bracketName(name).
  void updateActions(std::string_view undoText, const qt::Action& undoAction,
                     std::string_view redoText, const qt::Action& redoAction,
                     const std::function<std::string(const std::string&)>& bracketName) const {
    setUndoAction(undoAction, undoText, check(),
                  check() ? bracketName(undo.back().name) : std::string());
    setUndoAction(redoAction, redoText, checkRedo(),
                  checkRedo() ? bracketName(redoName) : std::string());
  }

 private:
  bool step(undoList<T>& from, undoList<T>& to, T& current) {
    if (from.empty()) return false;
    const undoFrame<T> f = from.back();
    from = from.poppedBack();
    to = to.pushed(std::make_shared<const undoFrame<T>>(undoFrame<T>{redoName, current, nullptr}));
    redoName = f.name;
    current = f.content;
    return true;
  }
};

}  // namespace ui
