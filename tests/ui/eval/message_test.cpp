/*
 * Follows a message from template to screen. A preset turns a template and its arguments into one
 * line of elements with a title in front; messages are then joined line by line, and the result is
 * either flattened to a string or laid out as typeset nodes. The tests take these stages in that
 * order and compare printed forms, so a change to a printer breaks expectations here as well.
 * Colours are compared by number, so renumbering the colour keys does too.
 */
#include "ui/eval/message.h"

#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "support/expect_panic.h"
#include "ui/expr/expr_text.h"
#include "ui/typeset/node_print.h"

namespace ui {
namespace {

ExprP X() {
  return Expr0(ExprType::Symbol, "x");
}

// A line as "class:span" items (f:text for a formula), with its colours.
std::string Elements(const MessageLine& line) {
  std::string out;
  for (const MessageElement& e : line.Elements) {
    if (!out.empty()) out += " | ";
    // A set Expr marks a formula element, and its class is then left out of the output. Otherwise
    // the class prints as its number; the rows below show 0 for text, 1 for a unit key, 2 for a
    // link and 3 for a ready node.
    if (e.Expr) {
      out += "f:" + exprS(e.Expr);
    } else {
      out += std::to_string(static_cast<int>(e.Class)) + ":" + e.Span;
    }
  }
  return out;
}

TEST(MessageTemplate, FillsPlaceholdersInTheOrderTheyStand) {
  struct row {
    const char* name;
    const char* tmpl;
    std::vector<MsgArg> args;
    const char* elements;
  };
  // The number in a placeholder picks the argument, and its position in the template picks the
  // place. With x and f as arguments, "${2}の${1}に関する偏微分" gives f, の, x and the rest. A repeated
  // placeholder stays literal and merges with the text before it, giving と${1}. An empty string
  // argument still makes an element, whereas an empty template adds none after the title.
  const std::vector<row> rows = {
      {"no placeholder", "空欄があります", {}, "0:［エラー］ | 0:空欄があります"},
      {"empty template", "", {}, "0:［エラー］"},
      {"second before first",
       "${2}の${1}に関する偏微分",
       {X(), std::string("f")},
       "0:［エラー］ | 0:f | 0:の | f:x | 0:に関する偏微分"},
      {"no argument keeps the placeholder", "${1}", {}, "0:［エラー］ | 0:${1}"},
      {"only the first occurrence", "${1}と${1}", {X()}, "0:［エラー］ | f:x | 0:と${1}"},
      {"an index beyond the arguments", "${1}${2}", {X()}, "0:［エラー］ | f:x | 0:${2}"},
      {"an argument without placeholder is dropped", "a", {X()}, "0:［エラー］ | 0:a"},
      {"placeholder at the end", "値：${1}", {std::string("")}, "0:［エラー］ | 0:値： | 0:"},
      {"unknown value", "${1}", {std::monostate{}}, "0:［エラー］ | 0:???"},
      {"absent formula", "${1}", {ExprP()}, "0:［エラー］ | 0:???"},
      {"unit key", "単位：${1}", {UnitKeySpan{"m_x"}}, "0:［エラー］ | 0:単位： | 1:m_x"},
      {"link and node",
       "${1} ${2}",
       {LinkSpan{"実行", 7}, NodeSpan{"読み", TextN("n")}},
       "0:［エラー］ | 2:実行 | 0:  | 3:読み"},
  };
  for (const row& r : rows) {
    const MessageP m = ErrorMessagePreset().Msg(r.tmpl, r.args);
    // A template makes exactly one line; the assertion guards the access to Lines[0] below.
    ASSERT_EQ(m->Lines.size(), 1u) << r.name;
    EXPECT_EQ(Elements(*m->Lines[0]), r.elements) << r.name;
  }
}

TEST(MessageTemplate, PresetsGiveTitleColoursAndOptions) {
  struct row {
    const MessagePreset& preset;
    const char* title;
    // In the order title, text, formula.
    int colors[3];
    MessageNodeOptions options;
  };
  // The last column is the option a line needs to be shown. Only the quick fix needs one, which is
  // why it disappears from layouts made without options.
  const row rows[] = {
      {ErrorMessagePreset(), "［エラー］", {3, 4, 5}, 0},
      {NoteMessagePreset(), "［備考］", {6, 7, 8}, 0},
      {QuickFixPreset(), "［修正候補］", {9, 10, 11}, 1},
  };
  for (const row& r : rows) {
    const MessageP m = r.preset.Msg("t");
    const MessageLine& line = *m->Lines[0];
    EXPECT_EQ(line.Elements[0].Span, r.title);
    EXPECT_EQ(static_cast<int>(line.Elements[0].Color), r.colors[0]);
    // Only the title has a colour of its own. None on the text lets the line's SpanColor apply at
    // layout.
    EXPECT_EQ(line.Elements[1].Color, ColorKey::None);
    EXPECT_EQ(static_cast<int>(line.SpanColor), r.colors[1]);
    EXPECT_EQ(static_cast<int>(line.ExprColor), r.colors[2]);
    EXPECT_EQ(line.RequiredOptions, r.options);
  }
}

TEST(MessageTemplate, ALinkKeepsItsPayload) {
  const MessageP m = ErrorMessagePreset().Msg("${1}", {LinkSpan{"実行", std::string("payload")}});
  const MessageElement& link = m->Lines[0]->Elements[1];
  // any_cast needs the exact stored type, which is why the payload is passed as a std::string; a
  // bare literal would be stored as a pointer and the cast would throw.
  EXPECT_EQ(std::any_cast<std::string>(link.Data), "payload");
}

TEST(MessageTemplate, AReadyNodeMustBeGiven) {
  EXPECT_PANIC(ErrorMessagePreset().Msg("${1}", {NodeSpan{"x", nullptr}}), "invalid argument");
}

TEST(MessageJoin, AppendAndConcat) {
  const MessageP a = ErrorMessagePreset().Msg("a");
  const MessageP b = NoteMessagePreset().Msg("b");
  EXPECT_EQ(Append(a, nullptr), a);

  const MessageP ab = Append(a, b);
  ASSERT_EQ(ab->Lines.size(), 2u);
  EXPECT_EQ(ab->Lines[0], a->Lines[0]);  // lines are shared, not copied
  EXPECT_EQ(ab->Lines[1], b->Lines[0]);
  EXPECT_EQ(a->Lines.size(), 1u);  // the parts stay as they were

  // No messages at all give null, while a list holding one empty message gives a message with no
  // lines.
  EXPECT_EQ(ConcatMessages({}), nullptr);
  const MessageP ba = ConcatMessages({b, a});
  ASSERT_EQ(ba->Lines.size(), 2u);
  EXPECT_EQ(ba->Lines[0], b->Lines[0]);
  EXPECT_EQ(ConcatMessages({std::make_shared<Message>()})->Lines.size(), 0u);
  // Append accepts null as its second message, but a null inside the list panics.
  EXPECT_PANIC(ConcatMessages({a, nullptr}), "invalid argument");
}

TEST(MessageText, JoinsElementsByBlanksAndLinesBySemicolons) {
  const MessageP blank = ErrorMessagePreset().Msg("空欄があります");
  EXPECT_EQ(blank->String(), "［エラー］ 空欄があります");
  EXPECT_EQ(Append(blank, blank)->String(), "［エラー］ 空欄があります; ［エラー］ 空欄があります");

  // The missing middle part does not show in the text form, which is (# x : 2).
  const ExprP square = Expr3(ExprType::Scripts, X(), nullptr, Expr0(ExprType::Number, "2"));
  const MessageP mixed = NoteMessagePreset().Msg(
      "${1}：${2} ${3}${4}",
      {square, UnitKeySpan{"km"}, LinkSpan{"実行", 0}, NodeSpan{"読み", TextN("n")}});
  // The three blanks before 実行 are the blank element between ${2} and ${3} plus a joining blank on
  // each side. ${3} and ${4} touch in the template, so only one blank separates them.
  EXPECT_EQ(mixed->String(), "［備考］ (# x : 2) ： km   実行 読み");
  EXPECT_EQ(Message().String(), "");
}

TEST(MessageDisplay, LinesByOptionsAndLayout) {
  const MessageP error = ErrorMessagePreset().Msg("a");
  const MessageP fix = QuickFixPreset().Msg("${1}", {LinkSpan{"実行", 5}});
  const MessageP note = NoteMessagePreset().Msg("x");

  // The quick fix alone: nothing where fixes do not apply.
  messageNode n = MessageToNode2(*fix, 0);
  EXPECT_EQ(node_print::print(n.Node), "_");
  EXPECT_TRUE(n.Links.empty());

  n = MessageToNode2(*fix, kMessageQuickFixes);
  // The link prints with the link colour 34, not with the line's text colour 10.
  EXPECT_EQ(node_print::print(n.Node), "row8[\"［修正候補］\"#9 \"実行\"#34]");
  ASSERT_EQ(n.Links.size(), 1u);
  EXPECT_EQ(std::any_cast<int>(n.Links[0].Data), 5);
  // The link's node carries the same payload.
  const NodeP linkNode = n.Node->children[1];
  // Two casts, because the node's content holds a LinkRef whose Data is again a std::any.
  EXPECT_EQ(std::any_cast<int>(std::any_cast<LinkRef>(linkNode->contentI).Data), 5);

  // One element: its node, not a row.
  auto line = std::make_shared<MessageLine>();
  line->Elements.emplace_back().Span = "t";
  line->SpanColor = ColorKey::NoteText;
  const MessageP bare = std::make_shared<Message>(Message{{line}});
  EXPECT_EQ(node_print::print(MessageToNode(*bare)), "\"t\"#7");

  const MessageP three = ConcatMessages({error, note, fix});
  // Option 1 keeps the quick fix as the third row; the call without options below drops it and
  // keeps the other two in order.
  EXPECT_EQ(node_print::print(MessageToNode2(*three, 1).Node),
            "col8[row8[\"［エラー］\"#3 \"a\"#4] row8[\"［備考］\"#6 \"x\"#7] "
            "row8[\"［修正候補］\"#9 \"実行\"#34]]");
  EXPECT_EQ(node_print::print(MessageToNode(*three)),
            "col8[row8[\"［エラー］\"#3 \"a\"#4] row8[\"［備考］\"#6 \"x\"#7]]");
}

TEST(MessageDisplay, ElementColours) {
  const NodeP ready = TextN("n");
  ready->color = ColorKey::Ditto;
  const MessageP m =
      NoteMessagePreset().Msg("${1}${2}${3}", {X(), UnitKeySpan{"zz_q"}, NodeSpan{"n", ready}});
  const NodeP row = MessageToNode(*m);
  // Formulas take the line's formula colour, unit keys and ready nodes its
  // text colour; a unit key the table does not know is shown plainly.
  EXPECT_EQ(node_print::print(row), "row8[\"［備考］\"#6 'x'i#8 scr3['zz'n 'q'n _]#7 'n'#7]");
  // The ready node itself, not a copy.
  EXPECT_EQ(row->children[3], ready);

  // An element's own colour wins.
  MessageLine line = *m->Lines[0];
  line.Elements[1].Color = ColorKey::Link;
  EXPECT_EQ(node_print::print(MessageLineToNode(line, nullptr)->children[1]), "'x'i#34");
}

}  // namespace
}  // namespace ui
