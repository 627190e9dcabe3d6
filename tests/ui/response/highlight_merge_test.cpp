// The worksheet's highlight map from its Elements' answers.

#include <gtest/gtest.h>

#include <memory>

#include "ui/eval/message.h"
#include "ui/response/highlight_merge.h"

namespace ui {
namespace {

ElementP line(const char* name) {
  return std::make_shared<const Element>(Element{Expr0(ExprType::Symbol, name), MiscEval::Plain, {}, {}});
}

// Builds an Error answer with a fixed message. The parts become its Highlight list, and the flags
// can still suppress the highlighting.
ElementResponse failed(std::vector<ExprP> parts, ErrorFlags flags) {
  auto e = std::make_shared<Error>();
  e->Msg = ErrorMessagePreset().Msg("x");
  e->Highlight = std::move(parts);
  e->Flags = flags;
  ElementResponse r;
  r.Status = ResponseStatus::Error;
  r.Error = std::move(e);
  return r;
}

TEST(HighlightMerge, ErrorsNameTheirPartsAndOneEntryPerPart) {
  const ExprP shared = Expr0(ExprType::Symbol, "x");
  const ExprP own = Expr0(ExprType::Symbol, "y");
  const ElementP a = line("a"), b = line("b");

  const auto first = responseHighlightMap(failed({shared}, 0));
  // The shared part is in both answers, so one entry and two entries must merge into two, not
  // three.
  const auto second = responseHighlightMap(failed({shared, own}, 0x10));
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->at(shared), 100);
  // An incomplete line and every other answer highlight nothing.
  EXPECT_FALSE(responseHighlightMap(failed({shared}, kErrorIncomplete)));
  EXPECT_FALSE(responseHighlightMap(*LoadingResponse()));
  EXPECT_FALSE(responseHighlightMap(*CancelledResponse()));

  const HighlightMap merged =
      mergeHighlightMaps(ElementHighlightMaps().Inserted(a, *first).Inserted(b, *second));
  EXPECT_EQ(merged.size(), 2u);
  EXPECT_EQ(merged.at(shared), 100);
  EXPECT_EQ(merged.at(own), 100);
  EXPECT_TRUE(mergeHighlightMaps({}).empty());
}

TEST(HighlightMerge, TheHigherElementKeyWins) {
  const ExprP part = Expr0(ExprType::Symbol, "x");
  const ElementP a = line("a"), b = line("b");
  // std::less orders unrelated pointers reliably, which the built-in < does not promise. Which of
  // the two allocations lies lower can change from run to run, so the test sorts them first.
  const ElementP low = std::less<const Element*>()(a.get(), b.get()) ? a : b;
  const ElementP high = low == a ? b : a;
  // The high key goes in first. A merge in which the last insertion wins would give 3, so the
  // expected 7 shows that the order of the keys decides.
  const HighlightMap merged = mergeHighlightMaps(
      ElementHighlightMaps().Inserted(high, HighlightMap{{part, 7}}).Inserted(low, HighlightMap{{part, 3}}));
  ASSERT_EQ(merged.size(), 1u);
  EXPECT_EQ(merged.at(part), 7);
}

}  // namespace
}  // namespace ui
