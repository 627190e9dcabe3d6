#pragma once
// The rows of the edit tables once more as a user gives them: key and
// mouse events through the window system into a real editor on a shown
// widget (a worksheet where the row has lines, else a field), products
// after their pause, pastes through the clipboard. Rows with a step that
// has no key (an operator without a shortcut, typed input in text form,
// presses and drags) are left to the direct run, and so are "|" and "-"
// where the key opens the input popup instead.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "qt/pkg.h"
#include "qt/widget.h"
#include "ui/editor/editor.h"
#include "ui/editor/editor_fixture.h"
#include "ui/typeset/style.h"

namespace uitest {

class keyReplay {
 public:
  explicit keyReplay(const ui::Style& style);
  ~keyReplay();
  keyReplay(const keyReplay&) = delete;
  keyReplay& operator=(const keyReplay&) = delete;

  // Replays the row when each of its steps has a user's form and checks its
  // end; whether it was replayed.
  bool run(const keyRow& row);

 private:
  const ui::editorParts& editor(bool worksheet);
  void step(const ui::editorParts& e, const std::string& k);

  qt::CreatedPkg scope_ = qt::CreatePkg();
  qt::State<ui::Style> style_;
  std::shared_ptr<const ui::editorParts> field_, sheet_;
  std::vector<void*> widgets_;
};

// The user's form of a step of the tables: the key names, or none.
std::optional<std::vector<std::string>> userKeys(const std::string& step);

}  // namespace uitest
