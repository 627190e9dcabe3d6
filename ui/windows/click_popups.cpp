/*
 * Makes an editor's popups once and sends each click operation to the one its kind asks for.
 * makeClickRunner builds the runner with callbacks that write edits and unit changes back through
 * the editor's States, and runClickPopup clears the hover before it looks at the kind. The
 * quantity and result popups get a child scope for each opening, ended through the dispose
 * function passed along with it. The undo tag is shared between the runner and the edit callback,
 * which is how a tag set at opening reaches the edits that follow.
 */
#include "ui/windows/click_popups.h"

#include <any>
#include <memory>
#include <utility>

#include "ng/values/numeric.h"
#include "ui/editor/edit_operations.h"
#include "util/panic.h"

namespace ui {

// The worksheet flag outweighs the read-only flag: a worksheet gets a runner even if both are set.
std::shared_ptr<const clickRunner> makeClickRunner(const editorParts& e, const clickHover& hover,
                                                   std::function<void(const FixDim*)> fixDim) {
  // A read-only view offers nothing to click; it makes no popups either (a
  // result window's own editor would otherwise make another window).
  if (!(e.type & kEditorWorksheet) && (e.type & kEditorReadOnly)) return nullptr;
  auto r = std::make_shared<clickRunner>();
  r->hover = hover;
  r->qtyTag = std::make_shared<undoTagP>();
  r->respNodes = e.respNodes;
  r->fixDim = std::move(fixDim);
  const editorStates states = e.states;
  // The callback holds the pointer to the tag and reads through it at each edit. Capturing the
  // tag's value instead would tie every later opening to the first one's undo step.
  r->qtyEdit = CreateQtyEditWindow(
      e.pkg, [states, nodeMap = e.nodeMap, tag = r->qtyTag](const ExprP& old, const ExprP& neu) {
        EditQty(old, neu, *tag, states, nodeMap.peekValue());
      });
  r->resultWindow = CreateResultWindow(e.pkg);
  r->numericMenu =
      CreateNumericMenu(e.pkg, [states](const ElementP& element, const ng::UnitMap& unit) {
        if (!element) return;
        ChangeUnit(element->Expr, unit, states.root.Val(), states.cursors.Val(), states.dataMap,
                   states.undo);
      });
  return r;
}

void runClickPopup(const editorParts& e, const clickRunner& r, const clickOp& op) {
  r.hover.clear();
  const NodeP& node = op.node.node;
  switch (op.kind) {
    case kClickQuantity: {
      const qt::CreatedPkg child = qt::CreateSubpkg(e.pkg);
      // The suspension is tied to the child scope, so it lasts as long as this opening's bindings.
      r.hover.suspend(child.pkg);
      *r.qtyTag = newUndoTag();
      // A number that does not parse exactly opens nothing; the evaluation
      // reports it, and the opening ends here.
      if (!r.qtyEdit.Popup(op.node, e.scroll.Val(), e.pad.Val(), e.style, e.widget, child.pkg,
                           child.dispose)) {
        // Popup does not call dispose when it returns false. Without this call the scope, and the
        // hover suspension with it, would outlive the click.
        child.dispose();
      }
      break;
    }
    case kClickExactResult: {
      // The pointer form of any_cast gives null on a type mismatch, so missing information and
      // data of another type both end in the panic below.
      const ExprP* result = node->respInfo ? std::any_cast<ExprP>(&node->respInfo->data) : nullptr;
      if (!result) util::Panic("invalid argument");
      const qt::CreatedPkg child = qt::CreateSubpkg(e.pkg);
      r.resultWindow.Popup(*result, node->width, node->height, e.style, child.pkg, child.dispose);
      break;
    }
    case kClickNumericResult: {
      numericResult result;
      if (node->respInfo) {
        // Unlike the exact result, data of another type is no error here: the value keeps its
        // default and the menu still gets the element.
        if (const auto* n = std::any_cast<ng::Numeric>(&node->respInfo->data)) result.value = *n;
        result.element = node->respInfo->element;
      }
      r.numericMenu.Popup(op.node, result, e.style, e.scroll.Val(), e.pad.Val(), e.widget);
      break;
    }
    case kClickMessageLink: {
      const LinkRef* link = std::any_cast<LinkRef>(&node->contentI);
      if (!link) util::Panic("");
      // The link may carry the FixDim itself or a shared pointer to it, and both are tried. The
      // callback receives a borrowed pointer, since ownership stays with the link's data.
      const FixDim* fix = std::any_cast<FixDim>(&link->Data);
      if (!fix) {
        if (const auto* p = std::any_cast<std::shared_ptr<const FixDim>>(&link->Data))
          fix = p->get();
      }
      if (fix && r.fixDim) r.fixDim(fix);
      break;
    }
    default:
      break;
  }
}

void SetupClickPopups() {
  SetClickPopups({makeClickRunner, runClickPopup});
}

}  // namespace ui
