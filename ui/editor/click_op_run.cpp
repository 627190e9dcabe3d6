#include "ui/editor/click_op_run.h"

#include <any>
#include <memory>
#include <utility>

#include "ng/numeric/numeric.h"
#include "qt/derived_state.h"
#include "qt/drag_events.h"
#include "qt/on.h"
#include "ui/editor/edit_operations.h"
#include "util/panic.h"

namespace ui {

clickHover setupClickHover(const editorParts& e, const qt::State<std::optional<qt::Point>>& mouse) {
  const EditorType type = e.type;
  const qt::State<ExprP> root = e.states.root;
  const qt::State<NodeP> rootNode = e.rootNode;
  const qt::State<Scroll> scroll = e.scroll;
  const qt::State<Pad> pad = e.pad;
  const qt::State<NodeMap> nodeMap = e.nodeMap;
  const qt::Widget widget = e.widget;
  const qt::Pkg pkg = e.pkg;
  return initClickOp(pkg, [=](const qt::State<bool>& suspended) {
    return qt::UseState7(mouse, suspended, root, rootNode, scroll, pad, nodeMap, widget, pkg, [=] {
      const std::optional<qt::Point>& p = mouse.peekValue();
      if (suspended.peekValue() || !p) return clickOp{};
      return getClickOp(p->x, p->y, type, root.peekValue(), rootNode.peekValue(),
                        scroll.peekValue(), pad.peekValue(), nodeMap.peekValue());
    });
  });
}

std::shared_ptr<const clickRunner> setupClickRunner(const editorParts& e, const clickHover& hover,
                                                    const qt::State<RespNodesMap>& respNodes,
                                                    std::function<void(const FixDim*)> fixDim) {
  // A read-only view offers nothing to click; it makes no popups either (a
  // result window's own editor would otherwise make another window).
  if (!(e.type & kEditorWorksheet) && (e.type & kEditorReadOnly)) return nullptr;
  auto r = std::make_shared<clickRunner>();
  r->hover = hover;
  r->qtyTag = std::make_shared<undoTagP>();
  r->respNodes = respNodes;
  r->fixDim = std::move(fixDim);
  const editorStates states = e.states;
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

bool runClickOp(const editorParts& e, const clickOp& op) {
  if (op.kind == kClickNone || !e.clicks) return false;
  const clickRunner& r = *e.clicks;
  r.hover.clear();
  const NodeP& node = op.node.node;
  switch (op.kind) {
    case kClickQuantity: {
      const qt::CreatedPkg child = qt::CreateSubpkg(e.pkg);
      r.hover.suspend(child.pkg);
      *r.qtyTag = newUndoTag();
      // A number that does not parse exactly opens nothing; the evaluation
      // reports it, and the opening ends here.
      if (!r.qtyEdit.Popup(op.node, e.scroll.Val(), e.pad.Val(), e.style, e.widget, child.pkg,
                           child.dispose)) {
        child.dispose();
      }
      break;
    }
    case kClickExactResult: {
      const ExprP* result = node->respInfo ? std::any_cast<ExprP>(&node->respInfo->data) : nullptr;
      if (!result) util::Panic("invalid argument");
      const qt::CreatedPkg child = qt::CreateSubpkg(e.pkg);
      r.resultWindow.Popup(*result, node->width, node->height, e.style, child.pkg, child.dispose);
      break;
    }
    case kClickNumericResult: {
      numericResult result;
      if (node->respInfo) {
        if (const auto* n = std::any_cast<ng::Numeric>(&node->respInfo->data)) result.value = *n;
        result.element = node->respInfo->element;
      }
      r.numericMenu.Popup(op.node, result, e.style, e.scroll.Val(), e.pad.Val(), e.widget);
      break;
    }
    case kClickMessageLink: {
      const LinkRef* link = std::any_cast<LinkRef>(&node->contentI);
      if (!link) util::Panic("");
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
  return true;
}

void setupClickEvents(const editorParts& e) {
  const auto parts = std::make_shared<const editorParts>(e);
  const qt::State<clickOp> hover = e.hover;
  qt::On<qt::ClickEvent<clickOp>>(
      qt::ClickEvents<clickOp>(e.widget, [hover] { return hover.Val(); }), e.pkg,
      [parts, hover](const qt::ClickEvent<clickOp>& c) {
        const clickOp now = hover.Val();
        if (now.node.node == c.PressData.node.node) runClickOp(*parts, now);
      });
}

bool runSynthesizedClickOp(const editorParts& e, int kind) {
  const RespNodesMap answers = e.clicks ? e.clicks->respNodes.Val() : RespNodesMap{};
  return runClickOp(
      e, synthesizeClickOp(kind, e.type, e.states.cursors.Val(), e.nodeMap.peekValue(), answers));
}

bool runLinkClickOp(const editorParts& e, int index) {
  if (!e.clicks) return false;
  return runClickOp(e, synthesizeLinkClickOp(index, e.states.root.Val(), e.states.cursors.Val(),
                                             e.nodeMap.peekValue(), e.clicks->respNodes.Val()));
}

}  // namespace ui
