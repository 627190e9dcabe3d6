/*
 * Pins down the tree functions case by case on small trees whose shape can be worked out by hand.
 * Most trees come from build, which folds a list through Inserted, and items reads a result back
 * in order through Walk. Updates return a new tree, so tests go on reading the source tree after
 * an update. Misuse, such as a stray comparison result or subtrees too far apart, is expected to
 * panic with a given message.
 */
#include "ctn/avl.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "avl_check.h"
#include "support/expect_panic.h"

namespace {

using ctn::AvlPtr;
using ctn::Ordering;
using Tree = AvlPtr<int>;

// The order of xs decides which rotations happen, so lists with the same numbers may give
// different shapes.
Tree build(std::initializer_list<int> xs) {
  Tree t;
  for (int x : xs) t = ctn::Inserted(t, x, ctn::DefaultCompare).tree;
  return t;
}

std::vector<int> items(const Tree& t) {
  std::vector<int> out;
  // Returning true keeps the walk going; false would end it early.
  ctn::Walk(t.get(), [&out](int x) {
    out.push_back(x);
    return true;
  });
  return out;
}

TEST(Avl, EmptyTree) {
  Tree empty;
  EXPECT_EQ(ctn::GetSize(empty), 0);
  EXPECT_EQ(ctn::GetHeight(empty), 0);
  EXPECT_EQ(ctn::Lookup(empty.get(), 1, ctn::DefaultCompare), nullptr);
  EXPECT_EQ(ctn::Min(empty.get()), nullptr);
  // Removing from an empty tree reports nothing found, a zero element and a null tree in all three
  // forms.
  for (const auto& r : {ctn::Deleted(empty, 1, ctn::DefaultCompare), ctn::DeletedMin(empty),
                        ctn::DeletedMax(empty)}) {
    EXPECT_FALSE(r.found);
    EXPECT_EQ(r.removed, 0);
    EXPECT_FALSE(r.tree);
  }
  bool called = false;
  // The callback both records the call and returns true. Walk still has to return true without
  // calling it, since nothing asked it to stop.
  EXPECT_TRUE(ctn::Walk(empty.get(), [&called](int) { return called = true; }));
  EXPECT_FALSE(called);

  auto [leaf, replaced] = ctn::Inserted(empty, 4, ctn::DefaultCompare);
  EXPECT_FALSE(replaced);
  EXPECT_EQ(leaf->Size, 1);
  EXPECT_EQ(leaf->Height, 1);
  EXPECT_TRUE(leaf->IsLeaf());
}

TEST(Avl, SingleAndDoubleRotationGiveTheSameShape) {
  // The first list needs a single rotation at 1. The second builds 3 (1 (-, 2), -), which takes a
  // double rotation to bring 2 to the root.
  for (Tree t : {build({1, 2, 3}), build({3, 1, 2})}) {
    EXPECT_EQ(t->Value, 2);
    EXPECT_EQ(t->Left->Value, 1);
    EXPECT_EQ(t->Right->Value, 3);
    EXPECT_EQ(t->Size, 3);
    EXPECT_EQ(t->Height, 2);
  }
}

// Elements whose compare sees only the first component.
using KeyAndTag = std::pair<int, char>;
Ordering byFirst(const KeyAndTag& a, const KeyAndTag& b) { return ctn::DefaultCompare(a.first, b.first); }

TEST(Avl, AnEqualElementReplacesTheStoredOneInTheNewVersionOnly) {
  AvlPtr<KeyAndTag> before;
  for (int k : {1, 2, 3}) before = ctn::Inserted(before, KeyAndTag{k, 'a'}, byFirst).tree;
  auto [after, replaced] = ctn::Inserted(before, KeyAndTag{2, 'b'}, byFirst);
  EXPECT_TRUE(replaced);
  EXPECT_EQ(after->Size, 3);
  // byFirst ignores the '?', so the probe finds whichever pair is stored under 2, and its letter
  // tells the versions apart.
  EXPECT_EQ(ctn::Lookup(after.get(), KeyAndTag{2, '?'}, byFirst)->second, 'b');
  EXPECT_EQ(ctn::Lookup(before.get(), KeyAndTag{2, '?'}, byFirst)->second, 'a');
}

TEST(Avl, RemovingATwoChildNodeTakesFromTheHigherSide) {
  // Even children: the maximum of the left subtree replaces the root.
  auto even = ctn::Deleted(build({1, 2, 3}), 2, ctn::DefaultCompare);
  EXPECT_TRUE(even.found);
  EXPECT_EQ(even.removed, 2);
  EXPECT_EQ(even.tree->Value, 1);
  EXPECT_EQ(even.tree->Right->Value, 3);
  EXPECT_FALSE(even.tree->Left);

  // Right subtree higher: its minimum replaces the node.
  const Tree rightHeavy = build({2, 1, 3, 4});  // 2 (1, 3 (-, 4))
  ASSERT_EQ(ctn::GetBalanceState(*rightHeavy).state, ctn::BalanceState::RightHeavy);
  // The minimum 3 moves up into the place of 2 and its child 4 takes the place of 3, giving 3 (1,
  // 4).
  auto right = ctn::Deleted(rightHeavy, 2, ctn::DefaultCompare);
  ASSERT_TRUE(right.found);
  EXPECT_EQ(right.tree->Value, 3);
  EXPECT_EQ(items(right.tree), (std::vector<int>{1, 3, 4}));
  EXPECT_TRUE(ctn_test::avlInvariants(right.tree.get(), ctn::DefaultCompare));
}

TEST(Avl, RemovingAnAbsentElementReturnsTheVeryRoot) {
  const Tree t = build({5, 3, 8, 1, 4});
  auto r = ctn::Deleted(t, 7, ctn::DefaultCompare);
  EXPECT_FALSE(r.found);
  // Compares pointers, not contents: the search for 7 goes from 5 to 8 and ends at an empty left
  // child, so no node may be copied.
  EXPECT_EQ(r.tree.get(), t.get());
}

TEST(Avl, WalkStopsAtTheFirstFalse) {
  const Tree t = build({1, 2, 3, 4, 5});
  std::vector<int> seen;
  EXPECT_FALSE(ctn::Walk(t.get(), [&seen](int x) {
    seen.push_back(x);
    return x != 3;
  }));
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
}

TEST(Avl, MinMaxAndDeletedMinMax) {
  // This order fills the tree level by level without a rotation. Both removals below start from
  // this same t, which is why the second result still holds 1.
  const Tree t = build({4, 2, 6, 1, 3, 5, 7});
  EXPECT_EQ(*ctn::Min(t.get()), 1);
  EXPECT_EQ(*ctn::Max(t.get()), 7);
  auto lo = ctn::DeletedMin(t);
  EXPECT_EQ(lo.removed, 1);
  EXPECT_EQ(items(lo.tree), (std::vector<int>{2, 3, 4, 5, 6, 7}));
  auto hi = ctn::DeletedMax(t);
  EXPECT_EQ(hi.removed, 7);
  EXPECT_EQ(items(hi.tree), (std::vector<int>{1, 2, 3, 4, 5, 6}));
  EXPECT_TRUE(ctn_test::avlInvariants(hi.tree.get(), ctn::DefaultCompare));
}

TEST(Avl, AStrayOrderingIsAnImpossibleBranch) {
  const Tree t = build({1, 2, 3});
  // The value 3 is none of the three orderings. The tree must not be empty, because the comparison
  // is called at a node.
  auto stray = [](int, int) { return static_cast<Ordering>(3); };
  EXPECT_PANIC(ctn::Lookup(t.get(), 2, stray), "impossible branch");
  EXPECT_PANIC(ctn::Inserted(t, 2, stray), "impossible branch");
  EXPECT_PANIC(ctn::Deleted(t, 2, stray), "impossible branch");
}

TEST(Avl, NodeOverSubtreesTwoApartRotatesAndThreeApartPanics) {
  const Tree two = build({2, 3, 4});  // height 2
  // Heights 0 and 2 are what one rotation can mend: 1 (-, 3 (2, 4)) becomes 3 (1 (-, 2), 4).
  auto rotated = ctn::AvlNode(1, Tree(), two);
  EXPECT_EQ(rotated->Value, 3);
  EXPECT_TRUE(ctn_test::avlInvariants(rotated.get(), ctn::DefaultCompare));

  const Tree three = build({2, 3, 4, 5, 6, 7, 8});  // height 3
  // Seven ascending keys make a full tree of height 3, and a gap of 3 against the empty side is
  // refused.
  EXPECT_PANIC(ctn::AvlNode(1, Tree(), three), "invalid usage of balanced()");
}

TEST(Avl, BalancedReturnsASoundNodeItself) {
  const Tree t = build({1, 2, 3});
  // Pointer equality shows that a node already in balance is handed back without a copy.
  EXPECT_EQ(ctn::balanced(t).get(), t.get());
  EXPECT_EQ(ctn::GetBalanceState(*t).state, ctn::BalanceState::EvenHeight);
}

}  // namespace
