#include "ng/display/display_order.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine_fixture.h"

namespace ng::testing {
namespace {

class DisplayOrders : public EngineTest {
 protected:
  SymbolName32 Name(std::string_view text) {
    const SymbolName32 id = symbols.Find(text);
    if (id == 0) return symbolNameField(X(text).Value);
    return id;
  }
  // An order from names and ranks.
  LocalOrderRef Order(std::initializer_list<std::pair<const char*, int>> ranks) {
    auto o = std::make_shared<LocalOrder>();
    for (const auto& [name, rank] : ranks) o->emplace(Name(name), rank);
    return o;
  }
  // The names of an order by rank, "absent" for none.
  std::string Ranked(const LocalOrderRef& o) {
    if (!o) return "absent";
    std::map<int, std::string> byRank;
    for (const auto& [id, rank] : *o) byRank[rank] = symbols.strMap().at(id);
    std::string out;
    int expected = 0;
    for (const auto& [rank, name] : byRank) {
      if (rank != expected++) return "gap";
      out += (out.empty() ? "" : " ") + name;
    }
    return out;
  }
  std::string Sorted(std::vector<std::string> texts, const LocalOrderRef& order, bool sum) {
    std::vector<Expr> list;
    for (const std::string& t : texts) list.push_back(X(t));
    if (sum) {
      DisplayAddSort(m, list, order.get(), symbols);
    } else {
      DisplayMulSort(m, list, order.get(), symbols);
    }
    std::string out;
    for (const Expr x : list) out += (out.empty() ? "" : ", ") + Show(x);
    return out;
  }
};

TEST_F(DisplayOrders, LocalOrderFollowsTheOperands) {
  EXPECT_EQ(Ranked(GenerateLocalOrder(X("(Add (Mul (Pow x 2) y) z)"), m)), "x y z");
  EXPECT_EQ(Ranked(GenerateLocalOrder(X("(Add z (Mul (Pow x 2) y))"), m)), "z x y");
  EXPECT_EQ(Ranked(GenerateLocalOrder(X("(Pow y x)"), m)), "x y");
  EXPECT_EQ(Ranked(GenerateLocalOrder(X("(SymN a n)"), m)), "n a");
  EXPECT_EQ(Ranked(GenerateLocalOrder(X("(Mul 3 pi)"), m)), "absent");
  // Subscript digits belong to the name; the product, the first order to
  // hold both names, puts v first.
  EXPECT_EQ(Ranked(GenerateLocalOrder(X("(Add u_1 (Mul v u_2))"), m)), "v u");
}

TEST_F(DisplayOrders, MergedOrders) {
  const auto merge = [](std::initializer_list<LocalOrderRef> orders) {
    return MergeLocalOrder(std::vector<LocalOrderRef>(orders));
  };
  EXPECT_EQ(Ranked(merge({Order({{"x", 0}, {"y", 1}}), Order({{"y", 0}, {"z", 1}})})), "x y z");
  // The first order holding both names decides, though y was seen first.
  EXPECT_EQ(Ranked(merge({Order({{"y", 0}}), Order({{"x", 0}, {"y", 1}})})), "x y");
  EXPECT_EQ(Ranked(merge({nullptr, nullptr})), "absent");
  const LocalOrderRef o = Order({{"x", 0}});
  EXPECT_EQ(merge({nullptr, o}).get(), o.get()) << "the very order, not a copy";
}

TEST_F(DisplayOrders, CyclicOrdersFollowTheMergeSort) {
  // Names made in the order b, c, a, so their ids ascend that way; the three
  // orders rank them in a cycle (a < b, b < c, c < a). The top-down merge
  // sort from [b, c, a] keeps that start.
  Name("b");
  Name("c");
  Name("a");
  const std::vector<LocalOrderRef> cycle{Order({{"a", 0}, {"b", 1}}), Order({{"b", 0}, {"c", 1}}),
                                         Order({{"c", 0}, {"a", 1}})};
  EXPECT_EQ(Ranked(MergeLocalOrder(cycle)), "b c a");
}

TEST_F(DisplayOrders, FactorsNumbersFirstAndPowersOfELast) {
  EXPECT_EQ(Sorted({"x", "3", "(Div 1 2)"}, nullptr, false), "3, (Div 1 2), x");
  EXPECT_EQ(Sorted({"(Div 1 3)", "(Div 1 2)", "(Div -1 2)", "-4", "2"}, nullptr, false),
            "-4, 2, (Div -1 2), (Div 1 2), (Div 1 3)");
  const LocalOrderRef yx = Order({{"y", 0}, {"x", 1}});
  EXPECT_EQ(Sorted({"(Pow e x)", "x", "y"}, yx, false), "y, x, (Pow e x)");
  // Two powers of one base tie and keep their order.
  EXPECT_EQ(Sorted({"(Pow x 3)", "(Pow x 2)"}, nullptr, false), "(Pow x 3), (Pow x 2)");
  // Without a local order names go by their text.
  EXPECT_EQ(Sorted({"y", "x"}, nullptr, false), "x, y");
}

TEST_F(DisplayOrders, SumsRunUpToTheHigherPowersOfTheLastVariable) {
  const LocalOrderRef xy = Order({{"x", 0}, {"y", 1}});
  EXPECT_EQ(Sorted({"(Pow y 2)", "(Mul x y)", "y", "(Pow x 2)", "x", "1"}, xy, true),
            "1, x, (Pow x 2), y, (Mul x y), (Pow y 2)");
  const LocalOrderRef yx = Order({{"y", 0}, {"x", 1}});
  EXPECT_EQ(Sorted({"(Pow y 2)", "(Mul x y)", "y", "(Pow x 2)", "x", "1"}, yx, true),
            "1, y, (Pow y 2), x, (Mul x y), (Pow x 2)");
  // Coefficients and rational factors take no part.
  EXPECT_EQ(DisplayAddCompare(m, X("(Mul 3 x)"), X("x"), xy.get(), symbols), 0);
  EXPECT_EQ(DisplayAddCompare(m, X("x"), X("(Mul (Div 1 2) x)"), xy.get(), symbols), 0);
  // Quotients: 1/x before x; x/2 ties with x on the numerator, then follows.
  EXPECT_EQ(Sorted({"x", "(Div 1 x)"}, xy, true), "(Div 1 x), x");
  EXPECT_EQ(Sorted({"(Div x 2)", "x"}, xy, true), "x, (Div x 2)");
  // e and other non-symbols rank below the symbols.
  EXPECT_EQ(Sorted({"x", "(Pow e x)", "(Sin x)"}, xy, true), "(Pow e x), (Sin x), x");
}

TEST_F(DisplayOrders, MatrixSumsGoByTheStructuralOrderUnderTheLocalOrder) {
  const LocalOrderRef yx = Order({{"y", 0}, {"x", 1}});
  EXPECT_LT(DisplayMatAddCompare(m, X("y"), X("x"), yx.get(), symbols), 0);
  EXPECT_GT(DisplayMatAddCompare(m, X("y"), X("x"), nullptr, symbols), 0);
  std::vector<Expr> list{X("x"), X("y")};
  DisplayMatAddSort(m, list, yx.get(), symbols);
  EXPECT_EQ(Show(list[0]), "y");
}

}  // namespace
}  // namespace ng::testing
