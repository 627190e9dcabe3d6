#pragma once
// Running click operations in an editor: the hover State that follows the
// mouse, the clicks, and the keyboard's operations. The popups they open
// (the quantity edit popup, the result window, the numeric-result menu)
// belong to later stages, which hand the editor their runner
// (windows/click_popups.h); an editor made before that has no runner and
// runs no operation. GUI thread only.

#include <functional>
#include <memory>
#include <optional>

#include "qt/state.h"
#include "ui/editor/click_op.h"
#include "ui/editor/editor.h"
#include "ui/eval/quickfix.h"

namespace ui {

// What a later stage hands the editor: setup makes an editor's runner in
// the editor's scope (null for the editors that have no operations), run
// runs an operation of kind 1 to 4 on it.
struct clickPopups {
  std::shared_ptr<const clickRunner> (*setup)(const editorParts& e, const clickHover& hover,
                                              std::function<void(const FixDim*)> fixDim) = nullptr;
  void (*run)(const editorParts& e, const clickRunner& runner, const clickOp& op) = nullptr;
};
void SetClickPopups(clickPopups popups);

// The runner of the editor from the popups handed down; null before they
// are.
std::shared_ptr<const clickRunner> setupClickRunner(const editorParts& e, const clickHover& hover,
                                                    std::function<void(const FixDim*)> fixDim);

// The hover operation of the editor: none while suspended or while the
// mouse is outside the widget, else getClickOp at the mouse. The parts'
// root node, node map, pad, scroll and content States must be made.
clickHover setupClickHover(const editorParts& e, const qt::State<std::optional<qt::Point>>& mouse);

// Runs the operation; whether one ran (kind not 0, and the editor has a
// runner).
bool runClickOp(const editorParts& e, const clickOp& op);

// A left press and release on the same hover node runs the hover operation
// current at the release.
void setupClickEvents(const editorParts& e);

// The keyboard: Ctrl+E, Ctrl+R, Ctrl+Shift+R (kind) and Ctrl+Alt+digit
// (link index).
bool runSynthesizedClickOp(const editorParts& e, int kind);
bool runLinkClickOp(const editorParts& e, int index);

}  // namespace ui
