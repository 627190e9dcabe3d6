#pragma once
// Rich messages: what a failure shows beside a worksheet line, in a tool
// window or in the input popup. A message is a few lines, each a row of
// elements (text, a formula, a unit key, a link, a ready display node) with
// colour keys; lines are filled from templates whose placeholders "${1}",
// "${2}", … take typed arguments.
//
// Messages are values: built once (on the evaluation worker for compile and
// engine failures), shared by pointer and only read afterwards. Combining
// messages makes new ones; lines are shared between them. Display nodes are
// made from a message on the GUI thread only, which is also the only thread
// that colours the ready nodes a message holds.

#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "ui/expr/expr.h"
#include "ui/typeset/colorpalette.h"
#include "ui/typeset/typesetting1.h"

namespace ui {

enum class MessageElementClass : std::int8_t {
  Text = 0,
  UnitKey = 1,  // Span is a unit key as typed, "_" part included
  Link = 2,     // Span is the visible text, Data the payload
  Node = 3,     // Data is the display node, Span its spoken text
};

// Where a message is shown. A line that requires options is shown only where
// all of them are present.
using MessageNodeOptions = std::uint32_t;
// Quick fixes can be applied here (the worksheet).
inline constexpr MessageNodeOptions kMessageQuickFixes = 1;

struct MessageElement {
  std::string Span;
  // Present: the element is a formula and Span is not used.
  ExprP Expr;
  ColorKey Color = ColorKey::None;  // None: the line's colour
  MessageElementClass Class = MessageElementClass::Text;
  std::any Data;
};

struct MessageLine {
  std::vector<MessageElement> Elements;
  ColorKey SpanColor = ColorKey::None;  // text, unit keys and ready nodes
  ColorKey ExprColor = ColorKey::None;  // formulas
  MessageNodeOptions RequiredOptions = 0;
};
using MessageLineP = std::shared_ptr<const MessageLine>;

struct Message {
  std::vector<MessageLineP> Lines;

  // The plain text of traces and crash records: formulas in their text
  // form, other elements by their Span; one blank between elements, "; "
  // between lines.
  std::string String() const;
};
using MessageP = std::shared_ptr<const Message>;

// The message itself when other is absent, else a new one with other's lines
// after m's.
MessageP Append(const MessageP& m, const MessageP& other);
// All lines in order; absent for no message. An absent entry is a
// programming error.
MessageP ConcatMessages(const std::vector<MessageP>& messages);

// --- Template arguments.

struct LinkSpan {
  std::string Text;
  std::any Data;
};
struct NodeSpan {
  std::string AltText;
  NodeP Node;  // never null
};
struct UnitKeySpan {
  std::string Key;
};
// monostate, and a null formula, stand for a missing value: they show "???".
using MsgArg = std::variant<std::monostate, LinkSpan, NodeSpan, ExprP, UnitKeySpan, std::string>;

// The head of a one-line message.
struct MessagePreset {
  std::string Title;
  ColorKey TitleColor = ColorKey::None;
  ColorKey SpanColor = ColorKey::None;
  ColorKey ExprColor = ColorKey::None;
  MessageNodeOptions RequiredOptions = 0;

  // One line: the title, then the template with each placeholder that
  // occurs replaced by its argument's element, in the order the
  // placeholders stand. Only a placeholder's first occurrence is replaced;
  // others, and those beyond the arguments, stay as written.
  MessageP Msg(std::string_view tmpl, std::vector<MsgArg> args = {}) const;
};

// "［エラー］", "［備考］" and "［修正候補］" (the last shown only where quick
// fixes apply).
const MessagePreset& ErrorMessagePreset();
const MessagePreset& NoteMessagePreset();
const MessagePreset& QuickFixPreset();

// --- Display.

// The payload of a link, held in the contentI of its display node.
struct LinkRef {
  std::any Data;
};

struct messageNode {
  NodeP Node;
  std::vector<LinkRef> Links;  // of the lines shown, in element order
};

// The lines the options allow: none an empty node, one its row, more a
// left-aligned column.
messageNode MessageToNode2(const Message& m, MessageNodeOptions options);
// With options 0 and without the links (the input popup).
NodeP MessageToNode(const Message& m);
NodeP MessageLineToNode(const MessageLine& line, std::vector<LinkRef>* links);
NodeP MessageElementToNode(const MessageElement& e, ColorKey spanColor, ColorKey exprColor,
                           std::vector<LinkRef>* links);

// The spoken text: the lines joined by "; ", each its elements' texts
// followed by a blank (the last one by nothing); links say nothing and
// formulas are read as expressions.
std::string MessageAltText(const Message& m);

}  // namespace ui
