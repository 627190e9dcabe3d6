/*
 * Turns one answer into display nodes and, separately, into spoken text. Both paths switch on the
 * status and ask the same helpers which parts of a result to present and whether an error is
 * incomplete, so a change to those decisions reaches picture and reading together. Result nodes
 * carry a payload and their Element for later clicks, while the spoken text is built only when
 * altText is called.
 */
#include "ui/response/resp_nodes.h"

#include <memory>
#include <utility>

#include "ui/typeset/a11y.h"
#include "ui/typeset/typesetting3.h"
#include "util/panic.h"

namespace ui {

namespace {

NodeP colored(NodeP n, ColorKey key) {
  n->color = key;
  return n;
}

// Changes the node in place as well as returning it, so a caller may ignore the result. The type
// put into data matters: node_result.cpp looks for exactly ExprP or ng::Numeric.
NodeP withInfo(NodeP n, std::any data, const ElementP& element) {
  n->respInfo = std::make_shared<nodeRespInfo>(nodeRespInfo{std::move(data), element});
  return n;
}

// What each part of a result shows; the nodes and the reading follow it.
enum class symPart { None, Expr, Ditto };
enum class numPart { None, Expr, NotAvailable };

// An echoing result is left out when ExprN is present, even if it holds null, and becomes a ditto
// mark only when ExprN is absent.
symPart symShown(const ElementResponse& r) {
  if (!r.Expr || r.Flags.HasLHS) return symPart::None;
  if (!r.Flags.SymEcho) return symPart::Expr;
  return r.ExprN ? symPart::None : symPart::Ditto;
}

// ExprN has two levels: absent means no numeric part, present but null means "N/A". The null test
// precedes NumTrivial, so "N/A" appears even with that flag set.
numPart numShown(const ElementResponse& r) {
  if (!r.ExprN || r.Flags.HasLHS) return numPart::None;
  if (!*r.ExprN) return numPart::NotAvailable;
  return r.Flags.NumTrivial ? numPart::None : numPart::Expr;
}

bool incomplete(const Error& e) {
  return (e.Flags & kErrorIncomplete) != 0;
}

// The text shown in place of an incomplete line's message; empty for the
// question mark. The two bits never come together; were they both set, the
// picture would name the partial case and the reading the other.
std::string placeholderText(const Error& e) {
  if (e.Flags & kErrorSomeExtraVars) return "変数が一部指定されていません";
  if (e.Flags & kErrorNoExtraVar) return "変数が指定されていません";
  return {};
}

std::string placeholderReading(const Error& e) {
  if (e.Flags & kErrorNoExtraVar) return "変数が指定されていません";
  if (e.Flags & kErrorSomeExtraVars) return "変数が一部指定されていません";
  return "はてな";
}

// Panics unless both the error and its message are there, even for an incomplete line, whose
// message is not shown.
const Error& errorOf(const ElementResponse& r) {
  if (!r.Error || !r.Error->Msg) util::Panic("invalid argument");
  return *r.Error;
}

}  // namespace

respNodes respToNodes(const ElementResponseP& rp, const ElementP& element,
                      MessageNodeOptions options) {
  const ElementResponse& r = *rp;
  respNodes out;
  switch (r.Status) {
    case ResponseStatus::Loading:
      out.list.push_back(MessageSpanN("Loading..."));
      break;
    case ResponseStatus::Result: {
      switch (symShown(r)) {
        case symPart::Expr:
          out.symNode = withInfo(ExprToNode(r.Expr), r.Expr, element);
          break;
        case symPart::Ditto:
          out.symNode = colored(TextN("〃"), ColorKey::Ditto);
          break;
        case symPart::None:
          break;
      }
      if (out.symNode) out.list.push_back(out.symNode);
      switch (numShown(r)) {
        case numPart::Expr:
          out.numNode = ExprToNode(*r.ExprN);
          // Without Data the number is still drawn but carries no payload, so numericValueOf gives
          // none for it.
          if (r.Data) withInfo(out.numNode, *r.Data, element);
          break;
        case numPart::NotAvailable:
          out.numNode = colored(MessageSpanN("N/A"), ColorKey::SecondaryText);
          break;
        case numPart::None:
          break;
      }
      if (out.numNode) out.list.push_back(out.numNode);
      if (r.Info) out.list.push_back(r.Info);
      break;
    }
    case ResponseStatus::Error: {
      const Error& e = errorOf(r);
      if (incomplete(e)) {
        std::string text = placeholderText(e);
        NodeP n = text.empty() ? TextN("?") : MessageSpanN(std::move(text));
        out.list.push_back(colored(std::move(n), ColorKey::FailedResult));
      } else {
        messageNode m = MessageToNode2(*e.Msg, options);
        // Only a full message fills refList; a placeholder leaves it empty.
        out.list.push_back(std::move(m.Node));
        out.refList = std::move(m.Links);
      }
      break;
    }
    case ResponseStatus::Cancelled:
      out.list.push_back(MessageSpanN("Cancelled"));
      break;
    default:
      util::Panic("");
  }
  // Capturing the shared pointer keeps the answer alive for as long as altText may be called.
  out.altText = [rp] { return respAltText(*rp); };
  return out;
}

std::string respAltText(const ElementResponse& r) {
  switch (r.Status) {
    case ResponseStatus::Loading:
      return "Loading...";
    case ResponseStatus::Result: {
      std::string text;
      switch (symShown(r)) {
        case symPart::Expr:
          text = ExprAltText(r.Expr, nullptr);
          break;
        case symPart::Ditto:
          // A ditto mark implies that ExprN is absent, so no numeric part follows it.
          text = "同上";
          break;
        case symPart::None:
          break;
      }
      switch (numShown(r)) {
        case numPart::Expr:
          text += "; " + ExprAltText(*r.ExprN, nullptr);
          break;
        case numPart::NotAvailable:
          text += "; N/A";
          break;
        case numPart::None:
          break;
      }
      return text;
    }
    case ResponseStatus::Error: {
      const Error& e = errorOf(r);
      if (!incomplete(e)) return MessageAltText(*e.Msg);
      return placeholderReading(e);
    }
    case ResponseStatus::Cancelled:
      return "Cancelled";
  }
  util::Panic("");
}

}  // namespace ui
