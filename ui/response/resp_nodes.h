#pragma once
// An Element's answer as the user sees and hears it: the display nodes shown
// beside a worksheet line or in a tool window, the links its message offers
// and its spoken text. GUI thread only; answers are only read.

#include <any>
#include <functional>
#include <string>
#include <vector>

#include "ui/eval/message.h"
#include "ui/eval/response.h"
#include "ui/typeset/typesetting1.h"

namespace ui {

// Attached to result nodes, so that a click on one finds its answer and its
// line: the exact result tree, or the Numeric of a numeric result.
struct nodeRespInfo {
  std::any data;
  ElementP element;  // none where the caller gives none
};

struct respNodes {
  // In order: exact result (or the ditto mark), numeric result, information
  // node; or the one status, placeholder or message node.
  std::vector<NodeP> list;
  NodeP symNode;  // result answers only
  NodeP numNode;  // result answers only
  std::function<std::string()> altText;
  std::vector<LinkRef> refList;  // the message's links, in message order
};

// The worksheet passes the line's Element and kMessageQuickFixes, the tool
// windows no Element and 0. A status outside the four is a programming
// error.
respNodes respToNodes(const ElementResponseP& r, const ElementP& element,
                      MessageNodeOptions options);

// The spoken text of the answer, read as respToNodes shows it.
std::string respAltText(const ElementResponse& r);

}  // namespace ui
