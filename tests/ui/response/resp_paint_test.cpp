// Answers' nodes laid out and painted through the real toolkit: a result
// with both parts, "N/A" beside an exact part, a failure of three lines.

#include <gtest/gtest.h>

#include <memory>

#include "../typeset/typeset_fixture.h"
#include "df/text.h"
#include "ng/units/unit.h"
#include "ui/compile/compile_quantity.h"
#include "ui/response/resp_nodes.h"
#include "ui/typeset/layout.h"

namespace {

using namespace ui;

class RespPaintTest : public uitest::TypesetTest {};

TEST_F(RespPaintTest, ResultNodesAreLaidOutAndPainted) {
  CompilerConfig cfg;
  cfg.ImagUnit = "i";
  // 0.2777... is 5/18 to 34 digits, the same value as the exact part below.
  const ng::Numeric n = ng::Numeric::Scalar(
      ng::unit2("m", 1, "s", -1), {df::Complex{df::MustLoad("0.2777777777777777777777777777777778"),
                                               df::MustLoad("0")}});
  ElementResponse both;
  both.Status = ResponseStatus::Result;
  both.Expr = parse("(/ 5 18)");
  both.ExprN = decompileNumericGood(n, cfg);
  both.Data = n;
  ElementResponse notAvailable = both;
  // The number becomes present but null, which shows "N/A". Data goes as well, because no value is
  // left for it to describe.
  notAvailable.ExprN = ExprP();
  notAvailable.Data.reset();
  auto e = std::make_shared<Error>();
  // One error and two notes make up the three lines checked at the end. The placeholder ${1} is
  // filled with the parsed x.
  e->Msg = ConcatMessages({ErrorMessagePreset().Msg("${1} は定義されていません", {parse("x")}),
                           NoteMessagePreset().Msg("備考その一"),
                           NoteMessagePreset().Msg("備考その二")});
  ElementResponse failed;
  failed.Status = ResponseStatus::Error;
  failed.Error = e;

  for (const ElementResponse& r : {both, notAvailable, failed}) {
    const respNodes shown = respToNodes(std::make_shared<const ElementResponse>(r), nullptr, 0);
    const NodeP row = RowN(2, shown.list);
    // Layout has to come before the checks, because the sizes they read are its result.
    layout(row, style);
    EXPECT_GT(row->width, 0);
    EXPECT_GT(row->height, 0);
    const drawtest::Pixels p = picture(row);
    // A row can have a size and still paint nothing, so the picture itself is searched for ink
    // over the full height.
    EXPECT_TRUE(p.inkInRows(0, p.height - 1));
    for (const NodeP& part : shown.list) EXPECT_GT(part->width, 0);
  }
  // The failure's three lines stand one under another.
  const respNodes f = respToNodes(std::make_shared<const ElementResponse>(failed), nullptr, 0);
  // Here the failure's node is laid out by itself, without an enclosing row. Its children are
  // siblings, so their tops can be compared directly, and they grow downwards.
  layout(f.list[0], style);
  ASSERT_EQ(f.list[0]->children.size(), 3u);
  EXPECT_LT(f.list[0]->children[0]->top, f.list[0]->children[1]->top);
  EXPECT_LT(f.list[0]->children[1]->top, f.list[0]->children[2]->top);
}

}  // namespace
