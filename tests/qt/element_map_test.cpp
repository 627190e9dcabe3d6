// The element map of the list converter: an open-addressing table built
// once.

#include "qt/element_map.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

TEST(ElementMap, LaterAssignmentsWinAndAbsentElementsAreNull) {
  std::vector<std::shared_ptr<const int>> refs;
  for (int i = 0; i < 1000; ++i) refs.push_back(std::make_shared<const int>(i));
  // Sized for a few, so that it grows on the way.
  qt::ElementMap<std::shared_ptr<const int>, int> m(3);
  for (int i = 0; i < 1000; ++i) m.Assign(refs[i], i);
  for (int i = 0; i < 1000; i += 2) m.Assign(refs[i], -i);
  EXPECT_EQ(m.size(), 1000u);
  for (int i = 0; i < 1000; ++i) {
    const int* v = m.Lookup(refs[i]);
    ASSERT_NE(v, nullptr) << i;
    EXPECT_EQ(*v, i % 2 ? i : -i);
  }
  // Identity, not the value pointed to.
  EXPECT_EQ(m.Lookup(std::make_shared<const int>(5)), nullptr);
  EXPECT_EQ((qt::ElementMap<std::string, int>().Lookup("x")), nullptr);
}

}  // namespace
