/*
 * Checks the conversion between the stored lines of a document and the single expression tree that
 * is edited. LoadLines joins the lines into a root and puts their units in a separate data map;
 * StoreLines needs that same root and map to split them again. The number of lines decides the
 * shape: none gives a blank, one is the root itself, and several become a sheet.
 */
#include "ui/document/data_lines.h"

#include <gtest/gtest.h>

#include "ui/document/data_json.h"
#include "ui/expr/expr_text.h"

namespace {

using ui::ExprP;
using ui::ExprType;
using ui::Line;

// Drops the parse error, so a mistyped text shows up only in the later expectations.
ExprP lineExpr(const char* text) {
  return ui::ParseExpr(text).value;
}

TEST(DocumentLines, NoLinesGiveABlankRootAndOneLineIsTheRootItself) {
  auto [blank, emptyMap] = ui::LoadLines({});
  EXPECT_EQ(blank->type, ExprType::Blank);
  EXPECT_TRUE(emptyMap.Empty());

  const ExprP x = lineExpr("(+ x 1)");
  auto [root, dataMap] = ui::LoadLines({Line{x, lineExpr("$1.0$km,1,1")}});
  EXPECT_EQ(root, x) << "a single line is not wrapped in a sheet";
  // The unit is not part of the tree; it is found in the map under the expression of its line.
  const ui::ExprDataP* data = dataMap.Lookup(x);
  ASSERT_NE(data, nullptr);
  EXPECT_TRUE(ng::UnitIdentical((*data)->Unit, ng::unit1("km", 1)));

  const std::vector<Line> stored = ui::StoreLines(root, dataMap);
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].Expr, x);
  EXPECT_EQ(ui::exprS(stored[0].Unit), "$1.0$km,1,1");
}

TEST(DocumentLines, SeveralLinesMakeASheetAndStoreBack) {
  const std::vector<Line> lines{{lineExpr("a"), nullptr},
                                {lineExpr("$9.81$m,1,1$s,-2,1"), lineExpr("$1.0$s,-2,1$m,1,1")},
                                {lineExpr("(= b 2)"), lineExpr("$2.0$m,1,1")}};
  auto [root, dataMap] = ui::LoadLines(lines);
  ASSERT_EQ(root->type, ExprType::Sheet);
  ASSERT_EQ(root->children.size(), 3u);
  // The sheet holds the very nodes of the lines, not copies, so entries made under those nodes in
  // the map can still be found when storing.
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(root->children[i], lines[i].Expr);

  const std::vector<Line> stored = ui::StoreLines(root, dataMap);
  ASSERT_EQ(stored.size(), 3u);
  EXPECT_EQ(stored[0].Unit, nullptr);
  EXPECT_EQ(ui::exprS(stored[1].Unit), "$1.0$m,1,1$s,-2,1") << "stored again in display order";
  EXPECT_EQ(ui::exprS(stored[2].Unit), "$1.0") << "an unreadable unit is the empty unit";
}

TEST(DocumentLines, ASheetInsideALineIsSplicedInPlace) {
  const util::Result<ui::Data> d = ui::DecodeData(
      R"j({"lines": [{"expr": "a"}, {"expr": "(sheet b c)", "unit": "$1.0$m,1,1"}, {"expr": "d"}]})j",
      nullptr);
  ASSERT_EQ(d.err, nullptr);
  auto [root, dataMap] = ui::LoadLines(d.value.Lines);
  EXPECT_EQ(ui::exprS(root), "(sheet a b c d)");
  // The unit belonged to the line "(sheet b c)". Its sheet node disappears when b and c move up
  // into the root, and the unit is dropped with it rather than given to either child.
  EXPECT_TRUE(dataMap.Empty());

  // A sheet on the only line becomes the root directly, without a second sheet around it.
  auto [only, unused] = ui::LoadLines({Line{lineExpr("(sheet b c)"), nullptr}});
  EXPECT_EQ(ui::exprS(only), "(sheet b c)");
}

TEST(DocumentLines, ANewDocumentStoresOneBlankLine) {
  ui::Data d = ui::BlankData();
  auto [root, dataMap] = ui::LoadLines(d.Lines);
  d.Lines = ui::StoreLines(root, dataMap);
  ASSERT_EQ(d.Lines.size(), 1u);
  EXPECT_EQ(ui::exprS(d.Lines[0].Expr), "?");
  EXPECT_EQ(d.Lines[0].Unit, nullptr);
}

}  // namespace
