// Which line defines each variable, which lines use which definitions,
// which definitions are wrong, and how dirty each line is after a change:
// small sheets compiled for real, over one pass or two.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "evaluator_fixture.h"
#include "ng/symbols/symbol_context.h"

namespace ui::testing {
namespace {

// Per line: its assignment error, the lines whose definitions it uses
// (counted from 0) and its dirty level.
struct lineDeps {
  // Numeric value of the line's assignment error. In the sheets below, 0 is none, 1 a second
  // definition of a name, 2 a definition using itself and 3 a definition standing below a use of
  // its name.
  int error;
  std::vector<int> uses;
  // 0 when earlier results stay valid, 1 when only numeric results are lost and 2 when exact ones
  // are lost too.
  int dirty;
  friend bool operator==(const lineDeps&, const lineDeps&) = default;
};

// gtest prints a mismatching vector through this operator; it is found by argument lookup, so it
// has to stay in the namespace of lineDeps.
std::ostream& operator<<(std::ostream& out, const lineDeps& l) {
  out << "{error " << l.error << ", uses [";
  for (const int u : l.uses) out << ' ' << u;
  return out << " ], dirty " << l.dirty << "}";
}

struct sheetCase {
  const char* name;
  std::vector<std::string> before;  // empty: one pass only
  std::vector<std::string> sheet;
  std::vector<lineDeps> expected;
};

class DependencyTest : public EvaluatorTest {
 protected:
  // The sheet that sums over n also uses n as a subscript of x. The other names keep the fixture's
  // defaults.
  DependencyTest() : EvaluatorTest("(Range n integer)") {}

  // Each call is one pass, and cache, state and last survive it. Two calls in a row therefore
  // compare a sheet with its predecessor.
  std::vector<lineDeps> Run(const std::vector<std::string>& lines) {
    const dependencyResult r = Pass(Sheet(lines));
    std::vector<lineDeps> out;
    for (const elementDepInfo& info : r.info) {
      out.push_back(
          {static_cast<int>(info.assignmentError), info.depIndex, static_cast<int>(info.dirty)});
    }
    return out;
  }
};

TEST_F(DependencyTest, Sheets) {
  const std::vector<sheetCase> cases = {
      {"a second definition is a double one; lines below use the first",
       {},
       {"(= x 2)", "(= x 3)", "(+ x 1)"},
       {{0, {}, 2}, {1, {}, 2}, {0, {0}, 2}}},
      {"a definition using itself is circular", {}, {"(= x (+ x 1))"}, {{2, {}, 2}}},
      {"a use above the definition makes the definition late",
       {},
       {"(+ x 1)", "(= x 2)"},
       {{0, {}, 2}, {3, {}, 2}}},
      {"a cycle through two lines is a late definition of the second",
       {},
       {"(= a (+ b 1))", "(= b a)"},
       {{0, {}, 2}, {3, {0}, 2}}},
      {"deleting a definition dirties its users and theirs",
       {"(= x 2)", "(= y (+ x 1))", "(* y 2)", "(+ z 1)"},
       {"(= y (+ x 1))", "(* y 2)", "(+ z 1)"},
       {{0, {}, 2}, {0, {0}, 2}, {0, {}, 0}}},
      {"a changed numeric-only definition leaves exact results valid",
       {"(= x $2.0)", "(+ x 1)", "(* (+ x 1) 2)", "(+ z 1)"},
       {"(= x $3.0)", "(+ x 1)", "(* (+ x 1) 2)", "(+ z 1)"},
       {{0, {}, 1}, {0, {0}, 1}, {0, {0}, 1}, {0, {}, 0}}},
      {"a changed exact definition does not",
       {"(= x 2)", "(+ x 1)", "(+ z 1)"},
       {"(= x 3)", "(+ x 1)", "(+ z 1)"},
       {{0, {}, 2}, {0, {0}, 2}, {0, {}, 0}}},
      {"a subscripted name used as a whole uses every definition of its key, in order",
       {},
       {"(= (# x 2 :) 5)", "(= (# x 1 :) 6)", "(= (# x (& 1 2) :) 7)", "(sum (= n 1) 2 (# x n :))"},
       {{0, {}, 2}, {0, {}, 2}, {0, {}, 2}, {0, {0, 1}, 2}}},
      {"removing a duplicate makes the remaining definition dirty",
       {"(= x 2)", "(= x 3)", "(+ x 1)"},
       {"(= x 3)", "(+ x 1)"},
       {{0, {}, 2}, {0, {0}, 2}}},
      {"an unchanged sheet is clean",
       {"(= x 2)", "(= x 3)", "(+ x 1)", "(+ y 1)"},
       {"(= x 2)", "(= x 3)", "(+ x 1)", "(+ y 1)"},
       {{0, {}, 0}, {1, {}, 0}, {0, {0}, 0}, {0, {}, 0}}},
      {"a late definition that goes away dirties the line",
       {"(+ x 1)", "(= x 2)"},
       {"(= x 2)"},
       {{0, {}, 2}}},
  };
  for (const sheetCase& c : cases) {
    // The cases share texts such as (= x 2). With the previous case's Elements and record left in
    // place, a one-pass case would find its lines already compiled and not report them as dirty.
    cache.clear();
    state = dependencyState{};
    last.clear();
    lastTexts.clear();
    if (!c.before.empty()) Run(c.before);
    EXPECT_EQ(Run(c.sheet), c.expected) << c.name;
  }
}

TEST_F(DependencyTest, TheRecordDescribesTheLastList) {
  Run({"(= x 2)", "(= x 3)", "(+ x 1)"});
  ASSERT_EQ(state.assignmentError.size(), 1u);
  // The record is keyed by Element, and Sheet leaves the Elements of the latest list in last, so
  // last[1] is the second definition of x.
  EXPECT_EQ(state.assignmentError.begin()->first, last[1]);
  EXPECT_EQ(state.dependencyGraph.at(last[2]), ElementList{last[0]});
  // The same text brings back the Element that had an edge to x. Its entry has to go as well,
  // because no line defines x now.
  Run({"(+ x 1)"});
  EXPECT_TRUE(state.assignmentError.empty());
  EXPECT_TRUE(state.dependencyGraph.empty());
}

TEST_F(DependencyTest, MergedOrdersFollowTheDefinitionsUsed) {
  const std::vector<ElementP> list = Sheet({"(= a (+ y x))", "(= b (+ x y))", "(+ w b a)"});
  const dependencyResult r = Pass(list);
  // Gives the name's place in the line's merged order, or -1 for a name the order does not hold.
  // The order itself must not be null.
  const auto rank = [&](int line, const char* name) {
    const ng::LocalOrderRef& order = r.mergedOrder[line];
    const auto it = order->find(symbols->Find(name));
    return it == order->end() ? -1 : it->second;
  };
  // The first definition used names y before x, and so does the last line.
  ASSERT_NE(r.mergedOrder[2], nullptr);
  EXPECT_LT(rank(2, "y"), rank(2, "x"));
  // Its own new names rank after those of its definitions.
  EXPECT_LT(rank(2, "x"), rank(2, "w"));
  EXPECT_LT(rank(1, "x"), rank(1, "y"));
}

}  // namespace
}  // namespace ui::testing
