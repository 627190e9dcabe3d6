// Answers shown and read: which nodes each status and flag combination
// gives, in which colours, with which spoken text; result nodes carry their
// answer's data and Element; messages pass on the caller's options.

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>

#include "../eval/failure_fixture.h"
#include "../typeset/node_print.h"
#include "df/text.h"
#include "ng/units/unit.h"
#include "support/expect_panic.h"
#include "ui/compile/compile_quantity.h"
#include "ui/eval/compile_error_message.h"
#include "ui/eval/quickfix.h"
#include "ui/expr/expr_text.h"
#include "ui/typeset/a11y.h"
#include "ui/response/resp_nodes.h"

namespace ui::testing {
namespace {

using node_print::print;

// 1.5 without unit, as the pass writes a numeric result.
ng::Numeric oneAndAHalf() {
  return ng::Numeric::Scalar(ng::EmptyUnit(), {df::Complex{df::MustLoad("1.5"), df::MustLoad("0")}});
}

// Builds a Result answer. The numeric argument has three states: no optional means there is no
// numeric part, an optional holding null means the number is not available, and an optional
// holding an expression is a value.
ElementResponseP result(ExprP exact, std::optional<ExprP> numeric, ResponseFlags flags,
                        NodeP info = nullptr) {
  ElementResponse r;
  r.Status = ResponseStatus::Result;
  r.Expr = std::move(exact);
  r.ExprN = std::move(numeric);
  // The first test asks whether there is a numeric part, the second whether it is a real
  // expression. Only then does the answer carry Data, so the "N/A" rows have none.
  if (r.ExprN && *r.ExprN) r.Data = oneAndAHalf();
  r.Flags = flags;
  r.Info = std::move(info);
  return std::make_shared<const ElementResponse>(std::move(r));
}

ElementResponseP failure(ErrorFlags flags, MessageP msg) {
  auto e = std::make_shared<Error>();
  e->Msg = std::move(msg);
  e->Flags = flags;
  ElementResponse r;
  r.Status = ResponseStatus::Error;
  r.Error = std::move(e);
  return std::make_shared<const ElementResponse>(std::move(r));
}

// Joins the printed nodes with " | ", so a bar in an expected text separates two nodes of the
// list. An answer that shows nothing gives an empty text.
std::string shown(const respNodes& n) {
  std::string out;
  for (const NodeP& node : n.list) out += (out.empty() ? "" : " | ") + print(node);
  return out;
}

class RespNodesTest : public FailureTest {
 protected:
  const ExprP sum = E("(+ x 1)");
  const ExprP x = E("x");
  // The expression form of the same 1.5 that result() stores as Data, so that both halves of an
  // answer agree.
  const ExprP num = decompileNumericGood(oneAndAHalf(), cfg);
  const ElementP element = std::make_shared<const Element>(Element{sum, MiscEval::Plain, {}, {}});
};

TEST_F(RespNodesTest, ResultsByTheirFlags) {
  // Each constant sets one flag by its position. The first hides both parts, the second puts the
  // ditto mark in place of the exact part or drops that part when a value follows, and the third
  // drops the number.
  const ResponseFlags none{}, lhs{true, false, false}, echo{false, true, false},
      trivial{false, false, true};
  // notAvailable is an optional that is present but holds a null expression, which keeps it apart
  // from absent.
  const std::optional<ExprP> absent, notAvailable{ExprP()}, value{num};
  const struct {
    const char* name;
    ElementResponseP r;
    const char* nodes;
    const char* reading;
    // These say whether the two named nodes are set, which differs from the list being filled: a
    // definition with information lists one node and has both false.
    bool sym, numeric;
  } rows[] = {
      {"both parts", result(sum, value, none), "row7.5['x'i row7.5['+' '1']] | '1.5'n",
       "(xたす1); 1.5", true, true},
      {"exact only", result(sum, absent, none), "row7.5['x'i row7.5['+' '1']]", "(xたす1)", true, false},
      {"trivial number", result(sum, value, trivial), "row7.5['x'i row7.5['+' '1']]", "(xたす1)", true,
       false},
      {"definition", result(sum, value, lhs), "", "", false, false},
      {"definition with information", result(sum, value, lhs, MessageSpanN("i")), "\"i\"", "",
       false, false},
      {"echo", result(x, absent, echo), "'〃'#12", "同上", true, false},
      {"echo with a value", result(x, value, echo), "'1.5'n", "; 1.5", false, true},
      {"not available", result(sum, notAvailable, none), "row7.5['x'i row7.5['+' '1']] | \"N/A\"#13",
       "(xたす1); N/A", true, true},
      {"only not available", result(nullptr, notAvailable, none), "\"N/A\"#13", "; N/A", false,
       true},
      {"definition not available", result(sum, notAvailable, lhs), "", "", false, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const respNodes n = respToNodes(row.r, element, kMessageQuickFixes);
    EXPECT_EQ(shown(n), row.nodes);
    EXPECT_EQ(n.altText(), row.reading);
    // The reading is computed from the nodes and directly from the answer, and the two must agree.
    // The separator stays when the exact part is missing, hence "; 1.5".
    EXPECT_EQ(respAltText(*row.r), row.reading);
    EXPECT_EQ(n.symNode != nullptr, row.sym);
    EXPECT_EQ(n.numNode != nullptr, row.numeric);
    EXPECT_TRUE(n.refList.empty());
  }
}

TEST_F(RespNodesTest, ResultNodesKnowTheirAnswerAndLine) {
  const ElementResponseP r = result(sum, num, {});
  const respNodes n = respToNodes(r, element, 0);
  ASSERT_TRUE(n.symNode && n.symNode->respInfo);
  // any_cast throws when the stored type is another one, so this also fixes that the exact node
  // carries an ExprP and the numeric node below an ng::Numeric.
  EXPECT_EQ(std::any_cast<ExprP>(n.symNode->respInfo->data), sum);
  EXPECT_EQ(n.symNode->respInfo->element, element);
  ASSERT_TRUE(n.numNode && n.numNode->respInfo);
  EXPECT_EQ(std::any_cast<ng::Numeric>(n.numNode->respInfo->data).Value[0].X.String(),
            oneAndAHalf().Value[0].X.String());
  // The tool windows give no Element.
  EXPECT_EQ(respToNodes(r, nullptr, 0).symNode->respInfo->element, nullptr);
  // The ditto mark and "N/A" stand for no value.
  EXPECT_EQ(respToNodes(result(x, std::nullopt, {false, true, false}), element, 0).symNode->respInfo,
            nullptr);
  // ExprP() turns into an optional that is present and holds null, so this is the "N/A" case and
  // not an answer without a number.
  EXPECT_EQ(respToNodes(result(sum, ExprP(), {}), element, 0).numNode->respInfo, nullptr);
}

TEST_F(RespNodesTest, StatusesAndIncompleteLines) {
  // Every failure row gets this same message, but only the last one shows it. The rows with the
  // lowest flag bit set (0x01, 0x11, 0x21) replace it by a text of their own, while 0x10 alone
  // leaves it in place.
  const MessageP msg = ErrorMessagePreset().Msg("式が不完全です");
  const struct {
    const char* name;
    ElementResponseP r;
    const char* nodes;
    const char* reading;
  } rows[] = {
      {"loading", LoadingResponse(), "\"Loading...\"", "Loading..."},
      {"cancelled", CancelledResponse(), "\"Cancelled\"", "Cancelled"},
      {"blank", failure(0x01, msg), "'?'#14", "はてな"},
      {"no extra variable", failure(0x11, msg), "\"変数が指定されていません\"#14",
       "変数が指定されていません"},
      {"some extra variables", failure(0x21, msg), "\"変数が一部指定されていません\"#14",
       "変数が一部指定されていません"},
      {"message", failure(0x10, msg), "row8[\"［エラー］\"#3 \"式が不完全です\"#4]",
       "［エラー］ 式が不完全です"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const respNodes n = respToNodes(row.r, element, kMessageQuickFixes);
    EXPECT_EQ(shown(n), row.nodes);
    EXPECT_EQ(n.altText(), row.reading);
    EXPECT_EQ(n.symNode, nullptr);
    EXPECT_EQ(n.numNode, nullptr);
  }
  ElementResponse odd;
  // A status that neither function handles has to stop both of them instead of giving an empty
  // answer.
  odd.Status = static_cast<ResponseStatus>(4);
  EXPECT_PANIC(respAltText(odd), "");
  EXPECT_PANIC(respToNodes(std::make_shared<const ElementResponse>(odd), element, 0), "");
}

TEST_F(RespNodesTest, TheQuickFixLinkOnlyWhereQuickFixesApply) {
  outcome o;
  // The two sides differ in dimension, so compiling fails with an error for which a quick fix
  // exists. The check after it ends the test if the line compiled after all.
  Compile1("(= len tm)", true, &o);
  ASSERT_TRUE(err.failed());
  const ElementResponseP r = failure(0, message(err, Context()));

  const respNodes worksheet = respToNodes(r, element, kMessageQuickFixes);
  ASSERT_EQ(worksheet.list.size(), 1u);
  // The link is the one child more than the four in the window below, and refList holds the
  // matching entry with the data for the fix.
  EXPECT_EQ(worksheet.list[0]->children.size(), 5u);
  ASSERT_EQ(worksheet.refList.size(), 1u);
  EXPECT_EQ(exprS(std::any_cast<FixDim>(worksheet.refList[0].Data).Key.Name), "len");

  const respNodes window = respToNodes(r, nullptr, 0);
  EXPECT_EQ(window.list[0]->children.size(), 4u);
  EXPECT_TRUE(window.refList.empty());
  // The reading names what is shown; the link says nothing.
  EXPECT_EQ(window.altText(), MessageAltText(*r->Error->Msg));
  EXPECT_NE(window.altText().find("左辺と右辺の次元が一致しません"), std::string::npos);
}

}  // namespace
}  // namespace ui::testing
