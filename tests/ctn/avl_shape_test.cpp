// The tree's updates against a plain recursive model of the same algorithm
// (make the node, then rotate it at its root). Both must give the very same
// shape, node for node, after any sequence of insertions and removals, and
// versions kept along the way must not change.

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "avl_check.h"
#include "tagged.h"
#include "ctn/avl.h"

namespace {

using ctn::Ordering;

using ctn_test::byKey;
using ctn_test::describe;
using ctn_test::Tagged;

struct Model;
using ModelPtr = std::shared_ptr<const Model>;
// Nodes are const and shared, so an update builds new nodes along one path and reuses the other
// subtrees. That is why a ModelPtr kept during the test still describes its own version later.
struct Model {
  Tagged value;
  ModelPtr left, right;
  int size, height;
};

int height(const ModelPtr& t) { return t ? t->height : 0; }
int size(const ModelPtr& t) { return t ? t->size : 0; }

ModelPtr make(Tagged x, ModelPtr l, ModelPtr r);

// Returns n itself when its children's heights differ by at most one, otherwise rotates towards
// the lower side. The higher child has height two or more there, so dereferencing it is fine. The
// rebuilt nodes go through make again and are thus measured and balanced in turn.
ModelPtr balanced(const ModelPtr& n) {
  const int hl = height(n->left), hr = height(n->right);
  if (hl == hr || hl - hr == 1 || hr - hl == 1) return n;
  if (hr > hl) {
    const Model& R = *n->right;
    // A tie, which a removal can leave, takes the single rotation. With n->left of height 1 and
    // both children of R of height 2, the new left node gets height 3 and the root 4. The library
    // has to settle ties the same way or the shapes part.
    if (height(R.left) <= height(R.right)) {
      return make(R.value, make(n->value, n->left, R.left), R.right);
    }
    // The inner grandchild is the higher one, so it exists and becomes the root. For example 1 (-,
    // 3 (2, -)) becomes 2 (1, 3), where a single rotation would only move the imbalance to the
    // other side.
    const Model& M = *R.left;
    return make(M.value, make(n->value, n->left, M.left), make(R.value, M.right, R.right));
  }
  const Model& L = *n->left;
  if (height(L.right) <= height(L.left)) {
    return make(L.value, L.left, make(n->value, L.right, n->right));
  }
  const Model& M = *L.right;
  return make(M.value, make(L.value, L.left, M.left), make(n->value, M.right, n->right));
}

ModelPtr make(Tagged x, ModelPtr l, ModelPtr r) {
  // Size and height must be read before l and r are moved into the node, since a moved-from
  // pointer is null and would count as an empty subtree.
  const int s = size(l) + size(r) + 1, h = std::max(height(l), height(r)) + 1;
  return balanced(std::make_shared<const Model>(Model{x, std::move(l), std::move(r), s, h}));
}

ModelPtr inserted(const ModelPtr& t, Tagged x) {
  if (!t) return std::make_shared<const Model>(Model{x, nullptr, nullptr, 1, 1});
  if (x.key < t->value.key) return make(t->value, inserted(t->left, x), t->right);
  if (x.key > t->value.key) return make(t->value, t->left, inserted(t->right, x));
  // An equal key still stores the new x, so the tag changes while the shape stays.
  return make(x, t->left, t->right);
}

// Needs a non-empty t. The leftmost node is replaced by its right child, its element goes to out,
// and each node on the way back is rebuilt with make, which rebalances it.
ModelPtr deletedMin(const ModelPtr& t, Tagged& out) {
  if (!t->left) {
    out = t->value;
    return t->right;
  }
  return make(t->value, deletedMin(t->left, out), t->right);
}

ModelPtr deletedMax(const ModelPtr& t, Tagged& out) {
  if (!t->right) {
    out = t->value;
    return t->left;
  }
  return make(t->value, t->left, deletedMax(t->right, out));
}

// An absent key yields the same pointer at each level, so no node is rebuilt. A found key yields a
// different pointer, and that difference tells the callers up the path to rebuild.
ModelPtr deleted(const ModelPtr& t, int key) {
  if (!t) return t;
  if (key < t->value.key) {
    ModelPtr l = deleted(t->left, key);
    return l == t->left ? t : make(t->value, l, t->right);
  }
  if (key > t->value.key) {
    ModelPtr r = deleted(t->right, key);
    return r == t->right ? t : make(t->value, t->left, r);
  }
  // With at most one child, the other side moves up as it is; a leaf thus becomes null.
  if (!t->left) return t->right;
  if (!t->right) return t->left;
  Tagged m;
  // The replacement comes from the strictly higher right side, otherwise from the left. Removing 2
  // from 2 (1, 3) therefore gives 1 (-, 3), and changing the tie would give a different shape from
  // the library's.
  if (height(t->right) > height(t->left)) {
    ModelPtr r = deletedMin(t->right, m);
    return make(m, t->left, r);
  }
  ModelPtr l = deletedMax(t->left, m);
  return make(m, l, t->right);
}

// Writes the same text format as the overload for library trees, so that the two lines of a
// failure message can be compared by eye.
void describe(const Model* t, std::string& out) {
  if (!t) {
    out += "- ";
    return;
  }
  out += std::to_string(t->value.key) + "." + std::to_string(t->value.tag) + ":" +
         std::to_string(t->size) + ":" + std::to_string(t->height) + " ";
  describe(t->left.get(), out);
  describe(t->right.get(), out);
}
// The pointer type picks the describe overload, so one helper prints both kinds of tree.
template <class T>
std::string shape(const T* t) {
  std::string out;
  describe(t, out);
  return out;
}

bool sameShape(const ctn::Avl<Tagged>* t, const Model* m) {
  // Two empty subtrees match; one empty subtree against a node does not.
  if (!t || !m) return !t && !m;
  return t->Value.key == m->value.key && t->Value.tag == m->value.tag && t->Size == m->size &&
         t->Height == m->height && sameShape(t->Left.get(), m->left.get()) &&
         sameShape(t->Right.get(), m->right.get());
}

// Applies one random action per step to both trees and compares them at once, so a failure names
// the first step where they differ. Half of the actions insert, four in ten remove a key, and one
// in ten removes the minimum or maximum, which is skipped on an empty tree.
TEST(AvlShape, UpdatesBuildTheSameTreesAsThePlainAlgorithm) {
  // Several key ranges: small ones replace and remove often, large ones grow deep.
  for (const int range : {8, 60, 2000}) {
    // The seed depends on the range alone, so a reported range and step can be reached again by
    // rerunning.
    std::mt19937 rng(static_cast<unsigned>(range) * 7919u);
    std::uniform_int_distribution<int> key(0, range - 1);
    std::uniform_int_distribution<int> action(0, 9);

    ctn::AvlPtr<Tagged> t;
    ModelPtr model;
    std::vector<std::pair<ctn::AvlPtr<Tagged>, ModelPtr>> kept;
    for (int step = 1; step <= 5000; ++step) {
      const int k = key(rng), a = action(rng);
      if (a < 5) {
        auto [tree, replaced] = ctn::Inserted(t, Tagged{k, step}, byKey);
        // t is still the old version here, so the lookup tells whether the key was present before
        // the insertion. Moving tree into t first would make it succeed each time.
        ASSERT_EQ(replaced, ctn::Lookup(t.get(), Tagged{k, 0}, byKey) != nullptr);
        t = std::move(tree);
        model = inserted(model, Tagged{k, step});
      } else if (a < 9) {
        const Tagged* stored = ctn::Lookup(t.get(), Tagged{k, 0}, byKey);
        // Copies the element before the update. An absent key must report a default Tagged, key 0
        // and tag 0, as removed.
        const Tagged want = stored ? *stored : Tagged{};
        auto r = ctn::Deleted(t, Tagged{k, 0}, byKey);
        ASSERT_EQ(r.found, stored != nullptr);
        ASSERT_EQ(r.removed.key, want.key);
        ASSERT_EQ(r.removed.tag, want.tag);
        if (!r.found) {
          ASSERT_EQ(r.tree, t) << "an absent element keeps the root";
        }
        t = std::move(r.tree);
        model = deleted(model, k);
      } else if (t) {
        // The parity of the random key serves as a coin toss between the two ends.
        const bool low = k % 2 == 0;
        const Tagged want = low ? *ctn::Min(t.get()) : *ctn::Max(t.get());
        auto r = low ? ctn::DeletedMin(t) : ctn::DeletedMax(t);
        ASSERT_TRUE(r.found);
        ASSERT_EQ(r.removed.key, want.key);
        t = std::move(r.tree);
        Tagged ignored;
        model = low ? deletedMin(model, ignored) : deletedMax(model, ignored);
      }
      ASSERT_TRUE(sameShape(t.get(), model.get()))
          << "range " << range << " step " << step << "\n"
          << shape(t.get()) << "\n"
          << shape(model.get());
      // Keeps 51 versions per range, at steps 97, 194 and so on up to 4947, each paired with its
      // model.
      if (step % 97 == 0) kept.emplace_back(t, model);
    }
    ASSERT_TRUE(ctn_test::avlInvariants(t.get(), byKey));
    // Compared after the last update, so a node altered by any later step would show in an older
    // version.
    for (const auto& [version, m] : kept) {
      EXPECT_TRUE(sameShape(version.get(), m.get())) << "a kept version changed";
    }
  }
}

}  // namespace
