#pragma once
// Running click operations in an editor: the three popups they open (made
// once per editor and reused), the hover State that follows the mouse, the
// clicks, and the keyboard's operations. A quantity popup suspends the
// hover operation while it is open, and all it changes in one opening is one
// undo step. GUI thread only.

#include <functional>
#include <optional>

#include "qt/state.h"
#include "ui/editor/click_op.h"
#include "ui/editor/editor.h"
#include "ui/editor/undo.h"
#include "ui/eval/quickfix.h"
#include "ui/windows/quantity_edit_window.h"
#include "ui/unitconv/numericmenu.h"
#include "ui/windows/resultwindow.h"

namespace ui {

struct clickRunner {
  clickHover hover;
  QtyEditWindow qtyEdit;
  ResultWindow resultWindow;
  NumericMenu numericMenu;
  // Replaced by a fresh tag at every opening of the quantity popup.
  std::shared_ptr<undoTagP> qtyTag;
  // A worksheet's answers by line (empty for other editors).
  qt::State<RespNodesMap> respNodes;
  std::function<void(const FixDim*)> fixDim;
};

// The hover operation of the editor: none while suspended or while the
// mouse is outside the widget, else getClickOp at the mouse. The parts'
// root node, node map, pad, scroll and content States must be made.
clickHover setupClickHover(const editorParts& e, const qt::State<std::optional<qt::Point>>& mouse);

// The quantity-edit tag and the three popups in the editor's scope, for
// the editors that can have operations (not read-only views); null for the
// others.
std::shared_ptr<const clickRunner> setupClickRunner(const editorParts& e, const clickHover& hover,
                                                    const qt::State<RespNodesMap>& respNodes,
                                                    std::function<void(const FixDim*)> fixDim);

// Runs the operation; whether one ran (kind not 0).
bool runClickOp(const editorParts& e, const clickOp& op);

// A left press and release on the same hover node runs the hover operation
// current at the release.
void setupClickEvents(const editorParts& e);

// The keyboard: Ctrl+E, Ctrl+R, Ctrl+Shift+R (kind) and Ctrl+Alt+digit
// (link index).
bool runSynthesizedClickOp(const editorParts& e, int kind);
bool runLinkClickOp(const editorParts& e, int index);

}  // namespace ui
