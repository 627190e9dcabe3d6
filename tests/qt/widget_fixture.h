#pragma once
// Tests on real widgets (offscreen): a root scope disposed after each test,
// and the widgets it made deleted then, their deferred deletions flushed.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bridge/testing/loop.h"
#include "bridge/testing/objects.h"
#include "qt/callback_registry.h"
#include "qt/pkg.h"
#include "qt/widget.h"

namespace qttest {

class WidgetTest : public ::testing::Test {
 protected:
  void TearDown() override {
    root.dispose();
    for (void* w : owned_) varnel_testing::deleteObject(w);
    varnel_testing::flushDeferredDeletions();
    EXPECT_EQ(qt::CallbackRegistry().size(), registrations_) << "a registration was left behind";
  }

  // A widget of a toolkit class (see varnel_testing::makeWidget); top-level
  // ones are deleted after the test, children with their parent.
  qt::Widget Make(const std::string& className, qt::Widget parent = {},
                  const std::string& name = {}) {
    void* w = varnel_testing::makeWidget(className, parent.ptr, name);
    if (!parent.ptr) Own(w);
    return qt::Widget(qt::Object{w});
  }

  // Deletes the widget after the test.
  void Own(void* widget) { owned_.push_back(widget); }

  qt::CreatedPkg root = qt::CreatePkg();
  const qt::Pkg& pkg = root.pkg;

 private:
  std::size_t registrations_ = qt::CallbackRegistry().size();
  std::vector<void*> owned_;
};

}  // namespace qttest
