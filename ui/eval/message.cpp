/*
 * Builds message values from templates, joins them, and turns them into plain text, spoken text or
 * display nodes. Msg splits a template at its placeholders and makes a title element followed by
 * text and argument elements; Append and ConcatMessages then collect finished lines without
 * copying them. For display, MessageToNode2 filters lines by their options and descends through
 * MessageLineToNode to MessageElementToNode, passing along the vector that gathers link payloads.
 * An element's Expr is tested before its Span is used, so a formula takes precedence over text.
 */
#include "ui/eval/message.h"

#include <algorithm>
#include <cstddef>

#include "ui/expr/expr_text.h"
#include "ui/typeset/a11y.h"
#include "ui/typeset/typesetting2.h"
#include "ui/typeset/typesetting3.h"
#include "util/panic.h"

namespace ui {

std::string Message::String() const {
  std::string out;
  for (std::size_t i = 0; i < Lines.size(); ++i) {
    if (i > 0) out += "; ";
    const std::vector<MessageElement>& elements = Lines[i]->Elements;
    for (std::size_t j = 0; j < elements.size(); ++j) {
      if (j > 0) out += ' ';
      const MessageElement& e = elements[j];
      out += e.Expr ? exprS(e.Expr) : e.Span;
    }
  }
  return out;
}

MessageP Append(const MessageP& m, const MessageP& other) {
  // m is required, while a null other returns m itself instead of a copy, so the caller may get
  // the same pointer back.
  util::Assert(m != nullptr, "invalid argument");
  if (!other) return m;
  // Copies the vector of line pointers, not the lines; m stays unchanged for others that hold it.
  auto joined = std::make_shared<Message>(*m);
  joined->Lines.insert(joined->Lines.end(), other->Lines.begin(), other->Lines.end());
  return joined;
}

MessageP ConcatMessages(const std::vector<MessageP>& messages) {
  // A null result, not an empty message, marks the absence of lines; rangeNote and dimensionNote
  // pass it on for an empty source list.
  if (messages.empty()) return nullptr;
  auto joined = std::make_shared<Message>();
  for (const MessageP& m : messages) {
    util::Assert(m != nullptr, "invalid argument");
    joined->Lines.insert(joined->Lines.end(), m->Lines.begin(), m->Lines.end());
  }
  return joined;
}

namespace {

MessageElement textElement(std::string text, ColorKey color = ColorKey::None) {
  MessageElement e;
  e.Span = std::move(text);
  e.Color = color;
  return e;
}

// Inside the visit arg is an lvalue, so the operators can take non-const references and move the
// contents out; the argument is spent afterwards.
MessageElement argumentElement(MsgArg&& arg) {
  struct visitor {
    MessageElement operator()(std::monostate) const { return textElement("???"); }
    MessageElement operator()(LinkSpan& a) const {
      MessageElement e = textElement(std::move(a.Text));
      e.Class = MessageElementClass::Link;
      e.Data = std::move(a.Data);
      return e;
    }
    MessageElement operator()(NodeSpan& a) const {
      util::Assert(a.Node != nullptr, "invalid argument");
      MessageElement e = textElement(std::move(a.AltText));
      e.Class = MessageElementClass::Node;
      // Stored as exactly NodeP, because MessageElementToNode reads it back with any_cast<NodeP>,
      // which accepts no other type.
      e.Data = std::move(a.Node);
      return e;
    }
    MessageElement operator()(ExprP& a) const {
      // A null formula becomes text here, since an element with a null Expr would be read as text
      // with an empty Span.
      if (!a) return textElement("???");
      MessageElement e;
      e.Expr = std::move(a);
      return e;
    }
    MessageElement operator()(UnitKeySpan& a) const {
      MessageElement e = textElement(std::move(a.Key));
      e.Class = MessageElementClass::UnitKey;
      return e;
    }
    MessageElement operator()(std::string& a) const { return textElement(std::move(a)); }
  };
  return std::visit(visitor{}, arg);
}

}  // namespace

MessageP MessagePreset::Msg(std::string_view tmpl, std::vector<MsgArg> args) const {
  auto line = std::make_shared<MessageLine>();
  line->Elements.push_back(textElement(Title, TitleColor));

  // The placeholders that occur, by position.
  struct found {
    std::size_t pos;
    std::size_t length;
    std::size_t arg;
  };
  std::vector<found> places;
  for (std::size_t i = 0; i < args.size(); ++i) {
    // Arguments count from 0 and placeholders from 1. The closing brace is part of the search, so
    // "${1}" does not match inside "${10}".
    const std::string placeholder = "${" + std::to_string(i + 1) + "}";
    const std::size_t pos = tmpl.find(placeholder);
    if (pos != std::string_view::npos) places.push_back({pos, placeholder.size(), i});
  }
  // The arguments were looked up in their own order, but the split below needs template order: in
  // "${2}-${1}" the second argument comes first.
  std::sort(places.begin(), places.end(),
            [](const found& a, const found& b) { return a.pos < b.pos; });

  // The byte offset just past the last piece emitted. For "a${1}b" the placeholder is at 1 with
  // length 4: "a" is emitted, then the argument, consumed becomes 5, and 5 < 6 leaves "b".
  std::size_t consumed = 0;
  for (const found& f : places) {
    // Adjacent placeholders, as in "${2}${3}", have no text between them and get no empty element,
    // which would take a place of its own in the row.
    if (f.pos > consumed)
      line->Elements.push_back(textElement(std::string(tmpl.substr(consumed, f.pos - consumed))));
    // An index is in places at most once, so no argument is moved from twice.
    line->Elements.push_back(argumentElement(std::move(args[f.arg])));
    consumed = f.pos + f.length;
  }
  if (consumed < tmpl.size())
    line->Elements.push_back(textElement(std::string(tmpl.substr(consumed))));

  line->SpanColor = SpanColor;
  line->ExprColor = ExprColor;
  line->RequiredOptions = RequiredOptions;
  auto m = std::make_shared<Message>();
  m->Lines.push_back(std::move(line));
  return m;
}

const MessagePreset& ErrorMessagePreset() {
  static const MessagePreset preset{"［エラー］", ColorKey::ErrorTitle, ColorKey::ErrorText,
                                    ColorKey::ErrorFormula, 0};
  return preset;
}

const MessagePreset& NoteMessagePreset() {
  static const MessagePreset preset{"［備考］", ColorKey::NoteTitle, ColorKey::NoteText,
                                    ColorKey::NoteFormula, 0};
  return preset;
}

const MessagePreset& QuickFixPreset() {
  static const MessagePreset preset{"［修正候補］", ColorKey::FixTitle, ColorKey::FixText,
                                    ColorKey::FixFormula, kMessageQuickFixes};
  return preset;
}

namespace {

// Between lines of a message, and between the elements of a line: the
// bridge lays out native text with its work-around, so the narrow gap.
constexpr double kMessageSpacing = 8.0;

bool shown(const MessageLine& line, MessageNodeOptions options) {
  // Every required bit must be present: 1 & 0 = 0 differs from 1 and hides a quick-fix line, while
  // a line requiring 0 passes with any options.
  return (line.RequiredOptions & options) == line.RequiredOptions;
}

}  // namespace

messageNode MessageToNode2(const Message& m, MessageNodeOptions options) {
  messageNode out;
  std::vector<NodeP> lines;
  for (const MessageLineP& line : m.Lines) {
    // Hidden lines are skipped before conversion, so their links do not reach out.Links.
    if (shown(*line, options)) lines.push_back(MessageLineToNode(*line, &out.Links));
  }
  out.Node = Flat01(std::move(lines), [](std::vector<NodeP> nodes) {
    return LeftAlignedColumnN(kMessageSpacing, std::move(nodes));
  });
  return out;
}

NodeP MessageToNode(const Message& m) {
  return MessageToNode2(m, 0).Node;
}

NodeP MessageLineToNode(const MessageLine& line, std::vector<LinkRef>* links) {
  std::vector<NodeP> nodes;
  nodes.reserve(line.Elements.size());
  for (const MessageElement& e : line.Elements)
    nodes.push_back(MessageElementToNode(e, line.SpanColor, line.ExprColor, links));
  return Flat01(std::move(nodes),
                [](std::vector<NodeP> row) { return RowN(kMessageSpacing, std::move(row)); });
}

NodeP MessageElementToNode(const MessageElement& e, ColorKey spanColor, ColorKey exprColor,
                           std::vector<LinkRef>* links) {
  NodeP node;
  ColorKey color = spanColor;
  if (e.Expr) {
    node = ExprToNode2(e.Expr, nullptr);
    color = exprColor;
  } else {
    switch (e.Class) {
      case MessageElementClass::UnitKey:
        node = UnitKey2N(e.Span, false);
        break;
      case MessageElementClass::Link:
        node = MessageSpanN(e.Span);
        node->contentI = LinkRef{e.Data};
        // links may be null; the payload is in the node's contentI either way.
        if (links) links->push_back(LinkRef{e.Data});
        color = ColorKey::Link;
        break;
      case MessageElementClass::Node: {
        const NodeP* ready = std::any_cast<NodeP>(&e.Data);
        util::Assert(ready != nullptr && *ready != nullptr, "invalid argument");
        // The node is shared with the message, not copied, so the colour set below is written to
        // the message's own node.
        node = *ready;
        break;
      }
      case MessageElementClass::Text:
        node = MessageSpanN(e.Span);
        break;
    }
  }
  // A colour on the element wins over the default for its kind; Msg relies on this for the title.
  node->color = e.Color != ColorKey::None ? e.Color : color;
  return node;
}

std::string MessageAltText(const Message& m) {
  std::string s;
  for (std::size_t i = 0; i < m.Lines.size(); ++i) {
    if (i > 0) s += "; ";
    if (!m.Lines[i]) continue;
    const std::vector<MessageElement>& elements = m.Lines[i]->Elements;
    for (std::size_t j = 0; j < elements.size(); ++j) {
      const MessageElement& e = elements[j];
      // Skips the separator along with the text, so a link adds nothing at all.
      if (e.Class == MessageElementClass::Link) continue;
      s += e.Expr ? ExprAltText(e.Expr, nullptr) : e.Span;
      if (j + 1 < elements.size()) s += ' ';
    }
  }
  return s;
}

}  // namespace ui
