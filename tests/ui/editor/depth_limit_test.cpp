// No edit nests a line deeper than the text form reads back: at the limit
// an edit applies, one level past it the edit is refused, says why on
// standard error and leaves the content and the undo steps as they were.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qt/text_services.h"
#include "ui/editor/editor_fixture.h"
#include "ui/editor/editor_widget_fixture.h"
#include "ui/expr/expr.h"

namespace {

constexpr int kDeepest = ui::kMaxExprDepth;

// The marked text inside that many negations.
std::string negated(int levels, const std::string& inner) {
  std::string out;
  for (int i = 0; i < levels; ++i) out += "(- ";
  return out + inner + std::string(static_cast<std::size_t>(levels), ')');
}

class DepthLimit : public uitest::EditorTest {};

TEST_F(DepthLimit, EditsReachTheLimitAndNoFurther) {
  struct edit {
    std::string start, key, end;
    int added;  // the levels the edit adds around the caret
  };
  const std::string deepest = negated(kDeepest, "x");
  const std::vector<edit> edits = {
      {"x|", "/", "(/ x ?|)", 1},
      {"x|", "\\", "(/ ?| x)", 1},
      {"x|", "^", "(# x : ?|)", 1},
      {"x|", "_", "(# x ?| :)", 1},
      {"x|", "+", "(+ x ?|)", 1},
      {"x|", ",", "(& x ?|)", 1},
      {"x|", "=", "(= x ?|)", 1},
      {"x|", "dot", "(dot x ?|)", 1},
      {"|x", "-", "(- |x)", 1},
      {"x|", "infinity", "(* x 'inf|)", 1},
      {"x|", "op int", "(* x (int |? ? ? ?))", 2},
      {"¦x|", "op !", "(! x)|", 1},
      {"|?", "root 0", "(~ |? ?)", 1},
      {"x|", "input (/ ? 2)", "(* x (/ |? 2))", 2},
      {"|?", "Paste " + deepest, deepest + "|", kDeepest},
  };
  for (const edit& e : edits) {
    const int outside = kDeepest - e.added;
    const std::string atLimit = negated(outside, e.start), past = negated(outside + 1, e.start);
    const std::string reached = negated(outside, e.end);
    run({{atLimit.c_str(), {e.key.c_str()}, reached.c_str()},
         {past.c_str(), {e.key.c_str()}, past.c_str()}});
  }
  // A worksheet adds no level: each line keeps to the limit by itself.
  const std::string line = "(sheet y " + negated(kDeepest - 1, "x|") + ")";
  const std::string grown = "(sheet y " + negated(kDeepest - 1, "(/ x ?|)") + ")";
  run({{line.c_str(), {"/"}, grown.c_str()}});
}

class DepthLimitMessages : public uitest::EditorWidgetTest {};

TEST_F(DepthLimitMessages, ARefusedEditSaysWhyAndMakesNoStep) {
  struct edit {
    std::string start, clipboard, key, diagnostic;
  };
  const std::string reason = "：式の入れ子が 1000 段を超えるため、編集できません\n";
  const std::vector<edit> edits = {
      {negated(kDeepest, "x|"), "", "/", "割り算" + reason},
      {negated(kDeepest, "x|"), "", "^", "上付き添字" + reason},
      {negated(1, "|?"), negated(kDeepest, "x"), "C-v", "貼り付け" + reason},
      {"(sheet y " + negated(kDeepest, "|?") + ")", "(- z)", "C-v", "貼り付け" + reason},
  };
  for (const edit& r : edits) {
    SCOPED_TRACE(r.key + " " + r.diagnostic);
    const bool worksheet = r.start.starts_with("(sheet");
    const auto e = open(worksheet ? 0x1 : 0x2, r.start);
    if (!r.clipboard.empty()) qt::ClipboardWriteText(r.clipboard);
    ::testing::internal::CaptureStderr();
    keys(*e, {r.key});
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), r.diagnostic);
    EXPECT_EQ(shown(*e), r.start);
    EXPECT_EQ(actionText(*e, "Undo"), "取り消し");
  }
}

}  // namespace
