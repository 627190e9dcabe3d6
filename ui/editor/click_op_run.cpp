/*
 * Connects click operations to an editor's states and events. The popups are handed down once as a
 * set of functions; setup makes a runner for an editor, and running an operation needs that
 * runner. The hover operation is recomputed from the mouse and the layout, and clicks, keyboard
 * commands and link commands all end in runClickOp, whose result tells whether an operation was
 * run.
 */
#include "ui/editor/click_op_run.h"

#include <memory>
#include <utility>

#include "qt/derived_state.h"
#include "qt/drag_events.h"
#include "qt/on.h"

namespace ui {

namespace {

// Set once before the first editor is made, read on the GUI thread only.
constinit clickPopups handedDown;

}  // namespace

void SetClickPopups(clickPopups popups) {
  handedDown = popups;
}

std::shared_ptr<const clickRunner> setupClickRunner(const editorParts& e, const clickHover& hover,
                                                    std::function<void(const FixDim*)> fixDim) {
  // Without popups the runner is null, which runClickOp takes as a refusal, so the editor works
  // without click operations.
  if (!handedDown.setup) return nullptr;
  return handedDown.setup(e, hover, std::move(fixDim));
}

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
    // The seven states named here are the inputs, so the function only peeks at them. The editor
    // type is captured as a plain value and does not follow later changes.
    return qt::UseState7(mouse, suspended, root, rootNode, scroll, pad, nodeMap, widget, pkg, [=] {
      const std::optional<qt::Point>& p = mouse.peekValue();
      if (suspended.peekValue() || !p) return clickOp{};
      return getClickOp(p->x, p->y, type, root.peekValue(), rootNode.peekValue(),
                        scroll.peekValue(), pad.peekValue(), nodeMap.peekValue());
    });
  });
}

bool runClickOp(const editorParts& e, const clickOp& op) {
  // An editor has a runner only once the popups were handed down.
  if (op.kind == kClickNone || !e.clicks) return false;
  handedDown.run(e, *e.clicks, op);
  return true;
}

void setupClickEvents(const editorParts& e) {
  // The handler outlives this call and keeps its own copy of the parts, so the runner and the
  // hover state must already be set in them; later changes to the caller's are not seen.
  const auto parts = std::make_shared<const editorParts>(e);
  const qt::State<clickOp> hover = e.hover;
  qt::On<qt::ClickEvent<clickOp>>(
      qt::ClickEvents<clickOp>(e.widget, [hover] { return hover.Val(); }), e.pkg,
      [parts, hover](const qt::ClickEvent<clickOp>& c) {
        const clickOp now = hover.Val();
        // Runs only when the node hovered now is the one recorded at the press, so sliding onto
        // another node does nothing. Two empty operations compare equal too, but runClickOp
        // refuses kind none.
        if (now.node.node == c.PressData.node.node) runClickOp(*parts, now);
      });
}

bool runSynthesizedClickOp(const editorParts& e, int kind) {
  // The runner follows the worksheet's answers; editors without one have
  // no answers to act on.
  const RespNodesMap answers = e.clicks ? e.respNodes.Val() : RespNodesMap{};
  return runClickOp(
      e, synthesizeClickOp(kind, e.type, e.states.cursors.Val(), e.nodeMap.peekValue(), answers));
}

bool runLinkClickOp(const editorParts& e, int index) {
  // Tested before the answers are read, since a link can come only from them.
  if (!e.clicks) return false;
  return runClickOp(e, synthesizeLinkClickOp(index, e.states.root.Val(), e.states.cursors.Val(),
                                             e.nodeMap.peekValue(), e.respNodes.Val()));
}

}  // namespace ui
