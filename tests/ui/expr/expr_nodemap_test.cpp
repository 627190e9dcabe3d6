// The node map of a laid-out tree and path-copying edits through it.

#include "ui/typeset/expr_nodemap.h"

#include <gtest/gtest.h>

#include "support/expect_panic.h"
#include "ui/typeset/typeset_fixture.h"
#include "ui/typeset/typesetting3.h"

namespace {

using ui::DataMap;
using ui::ExprP;
using ui::NodeMap;

class NodeMapTest : public uitest::TypesetTest {
 protected:
  NodeMap mapOf(const ExprP& root) {
    nodes = ui::ExprToNode(root);
    layout(nodes, style);
    return ui::GenNodeMap(nodes);
  }
  static DataMap withEntries(std::initializer_list<ExprP> keys) {
    DataMap m = ui::EmptyDataMap();
    for (const ExprP& k : keys) m = m.Inserted(k, std::make_shared<ui::ExprData>());
    return m;
  }

  ui::NodeP nodes;
};

TEST_F(NodeMapTest, PositionsAreAbsoluteAndLinesUseTheirLeftEdge) {
  const ExprP sheet = parse("(sheet (= a 1) (+ a b))");
  const NodeMap map = mapOf(sheet);
  const ExprP line = sheet->children[1];
  const ExprP b = line->children[1];
  const ui::NodeGeometry& g = map.at(b);
  // The sum of the offsets of the node and its display ancestors.
  const ui::Node& row = *nodes->children[1];
  const ui::Node& term = *row.children[1];
  const ui::Node& glyph = *term.children[1];
  EXPECT_DOUBLE_EQ(g.x, row.left + term.left + glyph.left);
  EXPECT_DOUBLE_EQ(g.y, row.top + term.top + glyph.top);
  EXPECT_DOUBLE_EQ(g.rx(), g.x + glyph.width);
  EXPECT_DOUBLE_EQ(g.cy(), g.y + glyph.baseline);
  EXPECT_DOUBLE_EQ(g.hy(), g.y + glyph.height);
  EXPECT_DOUBLE_EQ(g.ex(true), g.rx());
  EXPECT_DOUBLE_EQ(g.ex(false), g.lx());
  EXPECT_DOUBLE_EQ(g.Cx(), g.cx());
  EXPECT_DOUBLE_EQ(map.at(line).Cx(), map.at(line).lx());
  EXPECT_EQ(map.at(sheet).node, nodes);
}

TEST_F(NodeMapTest, AbsentChildHasNoEntry) {
  const ExprP root = parse("(~ : x)");
  const NodeMap map = mapOf(root);
  ASSERT_EQ(root->children[0], nullptr);  // the index of a square root
  EXPECT_EQ(map.size(), 2u);              // the radical and x
  EXPECT_TRUE(map.contains(root->children[1]));
}

TEST_F(NodeMapTest, ReplacingTheRootReturnsTheNewNode) {
  const ExprP root = parse("(+ a b)");
  const ExprP neu = parse("c");
  DataMap data = withEntries({root});
  const NodeMap map = mapOf(root);
  EXPECT_EQ(ui::editExpr(root, neu, map, data), neu);
  EXPECT_FALSE(data.Has(root));
  EXPECT_TRUE(data.Has(neu));
}

// One new node per ancestor; everything off the path is shared. The copied
// sheet gets no data entry, the line's moves, and the entry of a line that
// is not drawn any more is dropped.
TEST_F(NodeMapTest, ReplacingInALineCopiesThePathOnly) {
  const ExprP sheet = parse("(sheet (= a 1) (+ a (* b c)) x)");
  const ExprP line = sheet->children[1];
  const ExprP product = line->children[1];
  const ExprP b = product->children[0];
  const ExprP gone = parse("y");  // a line of an earlier tree
  DataMap data = withEntries({line, gone});
  const NodeMap map = mapOf(sheet);

  const ExprP neu = parse("d");
  const ExprP root = ui::editExpr(b, neu, map, data);
  ASSERT_NE(root, sheet);
  EXPECT_EQ(root->type, ui::ExprType::Sheet);
  EXPECT_EQ(root->children[0], sheet->children[0]);
  EXPECT_EQ(root->children[2], sheet->children[2]);
  const ExprP newLine = root->children[1];
  EXPECT_NE(newLine, line);
  EXPECT_EQ(newLine->children[0], line->children[0]);  // a, shared
  EXPECT_EQ(newLine->children[1]->children[0], neu);
  EXPECT_EQ(newLine->children[1]->children[1], product->children[1]);
  EXPECT_EQ(ui::String(root), "(sheet (= a 1) (+ a (* d c)) x)");

  EXPECT_FALSE(data.Has(line));
  EXPECT_TRUE(data.Has(newLine));
  EXPECT_FALSE(data.Has(root));
  EXPECT_FALSE(data.Has(gone));
  EXPECT_EQ(data.Size(), 1);
}

TEST_F(NodeMapTest, ShrinkKeepsOnlyDrawnLines) {
  const ExprP sheet = parse("(sheet a b)");
  DataMap data = withEntries({sheet->children[0], parse("c")});
  ui::shrinkDataMap(mapOf(sheet), data);
  EXPECT_EQ(data.Size(), 1);
  EXPECT_TRUE(data.Has(sheet->children[0]));
}

TEST_F(NodeMapTest, NodeNotDrawnIsAProgrammingError) {
  const NodeMap map = mapOf(parse("(+ a b)"));
  DataMap data = ui::EmptyDataMap();
  EXPECT_PANIC(ui::editExpr(parse("z"), parse("w"), map, data), "invalid argument");
}

}  // namespace
