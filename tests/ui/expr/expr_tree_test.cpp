/*
 * Checks the expression tree and the map that ties data to its nodes. Small trees are built with
 * the constructors or read from text with parse, then compared either as printed text or by
 * pointer. Comparing two ExprP values compares identity, so two nodes with the same content still
 * differ, and the map tests rely on that. Those tests also copy a DataMap before changing it and
 * look into the copy afterwards, because an earlier map must keep its entries.
 */
#include <gtest/gtest.h>

#include "ng/units/unit.h"
#include "support/expect_panic.h"
#include "ui/expr/expr.h"
#include "ui/expr/expr_data.h"
#include "ui/expr/expr_text.h"
#include "ui/expr/parsed_expr.h"

namespace {

using ui::ExprP;
using ui::ExprType;

// Gives a leaf node. Two calls with the same name give two separate nodes, so a test that needs
// identity keeps the result in a variable.
ExprP treeSymbol(const char* name) {
  return ui::Expr0(ExprType::Symbol, name);
}

using uitest::parse;

TEST(ExprTree, ListOfOneIsThatElementAndEmptyListIsRefused) {
  const ExprP x = treeSymbol("x");
  // With a single element the requested kind is dropped: the result is x itself, not a Sum around
  // x.
  EXPECT_EQ(ui::ExprL(ExprType::Sum, {x}), x);
  EXPECT_EQ(ui::ExprN(ExprType::Sheet, x), x);
  const ExprP sum = ui::ExprN(ExprType::Sum, x, treeSymbol("y"));
  EXPECT_EQ(sum->type, ExprType::Sum);
  EXPECT_EQ(sum->children.size(), 2u);
  EXPECT_EQ(sum->children[0], x) << "children are shared, not copied";
  EXPECT_PANIC(ui::ExprL(ExprType::Product, {}), "invalid argument");
}

TEST(ExprTree, ConstructorsFillTheRecord) {
  const ExprP blank = ui::ExprBlank();
  EXPECT_EQ(blank->type, ExprType::Blank);
  EXPECT_TRUE(blank->content.empty() && blank->children.empty() && blank->rowSize == 0);
  EXPECT_NE(ui::ExprBlank(), blank) << "every call makes a new node";

  // A null child prints as ":" and keeps its place, so the argument after it is still read as the
  // second one.
  EXPECT_EQ(ui::String(ui::ExprF2("sin", nullptr, treeSymbol("x"))), "(sin : x)");
  EXPECT_EQ(ui::String(ui::ExprF1("exp", treeSymbol("x"))), "(exp x)");
  EXPECT_EQ(ui::String(ui::ExprR("=", treeSymbol("a"), treeSymbol("b"))), "(= a b)");
  EXPECT_EQ(ui::String(ui::Expr3(ExprType::Scripts, treeSymbol("x"), nullptr, treeSymbol("n"))),
            "(# x : n)");
  // The 1 is the row length, so two elements make 2 / 1 = 2 rows, printed as rows by columns.
  EXPECT_EQ(ui::String(ui::ExprMatrix(1, {treeSymbol("a"), treeSymbol("b")})), "(matrix.2x1 a b)");
}

TEST(ExprTree, VariadicKinds) {
  // Going by number up to the count also covers a kind added later: it must then be non-variadic
  // or be listed here.
  for (int k = 0; k < ui::kExprTypeCount; ++k) {
    const auto t = static_cast<ExprType>(k);
    const bool expected = t == ExprType::Sheet || t == ExprType::Sum || t == ExprType::Product ||
                          t == ExprType::List || t == ExprType::Matrix;
    EXPECT_EQ(ui::variadic(t), expected) << k;
  }
}

bool isSymbol(const ExprP& e) {
  return e->type == ExprType::Symbol;
}

TEST(ExprTree, SearchesWalkInPreOrderAndSkipAbsentChildren) {
  // Absent index of the square root and absent order of the derivative.
  const ExprP e = parse("(+ (~ : a) (diff x : (* 2 b)))");
  // In pre-order the symbols come as a, x, b; the absent index in front of a is passed over.
  EXPECT_EQ(ui::FindInExpr(e, isSymbol)->content, "a");
  EXPECT_TRUE(ui::ExistsInExpr(e, [](const ExprP& n) { return n->content == "b"; }));
  // An absent child is a null pointer, not a Blank node. The predicates dereference their
  // argument, so a search that handed them nulls would crash.
  EXPECT_FALSE(ui::ExistsInExpr(e, [](const ExprP& n) { return n->type == ExprType::Blank; }));
  EXPECT_EQ(ui::FindInExpr(e, [](const ExprP& n) { return n->content == "z"; }), nullptr);
  EXPECT_TRUE(ui::ExistsInExpr(e, [&](const ExprP& n) { return n == e; })) << "the root counts";
}

TEST(ExprTree, FindExactlyOneDoesNotLookInsideAMatch) {
  const auto isSum = [](const ExprP& n) { return n->type == ExprType::Sum; };
  // Two unrelated sums: none.
  EXPECT_EQ(ui::FindExactlyOneInExpr(parse("(* (+ a b) (+ c d))"), isSum), nullptr);
  // The only other sum lies inside the outer one: the outer one.
  const ExprP nested = parse("(* 2 (+ a (- (+ c d))))");
  // The product's children are 2 and the outer sum, hence index 1.
  EXPECT_EQ(ui::FindExactlyOneInExpr(nested, isSum), nested->children[1]);
  // The symbols a, c and d are three separate matches, none inside another, so there is no single
  // one to return.
  EXPECT_EQ(ui::FindExactlyOneInExpr(nested, isSymbol), nullptr);
  EXPECT_EQ(ui::FindExactlyOneInExpr(parse("(- x)"), isSymbol)->content, "x");
}

TEST(ExprDataMap, UpdateMovesTheEntryUnlessTheNewNodeIsASheet) {
  const ExprP line = treeSymbol("x"), edited = treeSymbol("y"), sheet = parse("(sheet a b)");
  ui::DataMap m = ui::EmptyDataMap();
  ui::setUnit(line, ng::unit1("m", 1), m);
  const ui::DataMap before = m;

  ui::updateDataMap(line, sheet, m);
  // Equal roots show that the map was left as it was, which is stricter than finding the same
  // entries in a rebuilt one.
  EXPECT_EQ(m.Root(), before.Root()) << "a sheet takes no entry";
  ui::updateDataMap(treeSymbol("z"), edited, m);
  EXPECT_EQ(m.Root(), before.Root()) << "no entry to move";

  ui::updateDataMap(line, edited, m);
  EXPECT_FALSE(m.Has(line));
  ASSERT_TRUE(m.Has(edited));
  EXPECT_EQ(m.Get(edited), before.Get(line)) << "the same record moves";
  EXPECT_TRUE(before.Has(line)) << "the earlier map is unchanged";
}

TEST(ExprDataMap, SetUnitReplacesTheRecordAndKeepsOlderMaps) {
  const ExprP line = treeSymbol("x"), twin = treeSymbol("x");
  ui::DataMap m = ui::EmptyDataMap();
  ui::setUnit(line, ng::unit1("m", 1), m);
  // A plain copy serves as the snapshot: setUnit rebinds m and leaves the copy with the old
  // record.
  const ui::DataMap undoFrame = m;
  const ui::ExprDataP first = m.Get(line);

  ui::setUnit(line, ng::unit1("s", -1), m);
  ASSERT_TRUE(m.Get(line)->Unit.has_value());
  EXPECT_TRUE(ng::UnitIdentical(*m.Get(line)->Unit, ng::unit1("s", -1)));
  EXPECT_NE(m.Get(line), first) << "a new record, not a changed one";
  EXPECT_TRUE(ng::UnitIdentical(*undoFrame.Get(line)->Unit, ng::unit1("m", 1)));
  EXPECT_TRUE(ng::UnitIdentical(*first->Unit, ng::unit1("m", 1)));

  EXPECT_FALSE(m.Has(twin)) << "structurally equal lines have separate entries";
  ui::setUnit(twin, ng::unit1("kg", 1), m);
  // One entry each for line and twin; the second setUnit on line replaced its entry and added
  // none.
  EXPECT_EQ(m.Size(), 2);
  EXPECT_TRUE(ui::EmptyDataMap().Empty());
}

}  // namespace
