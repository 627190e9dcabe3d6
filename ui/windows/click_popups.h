#pragma once
// The popups of an editor's click operations, made once per editor and
// reused: the quantity edit popup, the result window and the
// numeric-result menu. A quantity popup suspends the hover operation while
// it is open, and all it changes in one opening is one undo step. The
// editor stage runs the operations through the functions of this file,
// which SetupClickPopups hands it. GUI thread only.

#include <functional>
#include <memory>

#include "qt/state.h"
#include "ui/editor/click_op_run.h"
#include "ui/editor/undo.h"
#include "ui/unitconv/numericmenu.h"
#include "ui/windows/quantity_edit_window.h"
#include "ui/windows/resultwindow.h"

namespace ui {

struct clickRunner {
  clickHover hover;
  QtyEditWindow qtyEdit;
  ResultWindow resultWindow;
  NumericMenu numericMenu;
  // Replaced by a fresh tag at every opening of the quantity popup.
  std::shared_ptr<undoTagP> qtyTag;
  // A worksheet's answers by line (empty for other editors): the editor's
  // own State.
  qt::State<RespNodesMap> respNodes;
  std::function<void(const FixDim*)> fixDim;
};

// The quantity-edit tag and the three popups in the editor's scope, for
// the editors that can have operations (not read-only views); null for the
// others.
std::shared_ptr<const clickRunner> makeClickRunner(const editorParts& e, const clickHover& hover,
                                                   std::function<void(const FixDim*)> fixDim);

// Runs an operation of kind 1 to 4 on the editor's runner.
void runClickPopup(const editorParts& e, const clickRunner& r, const clickOp& op);

// Hands the two functions above to the editor stage; every program does
// so before it makes an editor.
void SetupClickPopups();

}  // namespace ui
