#pragma once
// Tree elements whose compare sees only the key, so that a replacement
// shows in the tag.

#include <string>

#include "ctn/avl.h"
#include "ctn/ordering.h"

namespace ctn_test {

struct Tagged {
  int key = 0;
  int tag = 0;
};

inline ctn::Ordering byKey(const Tagged& a, const Tagged& b) {
  return ctn::DefaultCompare(a.key, b.key);
}

// Pre-order text of a tree: key.tag:size:height, "-" for an empty subtree.
inline void describe(const ctn::Avl<Tagged>* t, std::string& out) {
  if (!t) {
    out += "- ";
    return;
  }
  out += std::to_string(t->Value.key) + "." + std::to_string(t->Value.tag) + ":" +
         std::to_string(t->Size) + ":" + std::to_string(t->Height) + " ";
  describe(t->Left.get(), out);
  describe(t->Right.get(), out);
}

}  // namespace ctn_test
