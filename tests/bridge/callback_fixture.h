#pragma once
// Tests of callbacks: the toolkit started, the recorder reset, and the
// objects a test made deleted after it.

#include <vector>

#include "bridge/testing/loop.h"
#include "bridge/testing/objects.h"
#include "recorder.h"
#include "toolkit_fixture.h"

namespace bridgetest {

class CallbackTest : public ToolkitTest {
 protected:
  void SetUp() override { Recorder::Reset(); }
  void TearDown() override {
    for (void* o : owned_) varnel_testing::deleteObject(o);
    varnel_testing::flushDeferredDeletions();
    Recorder::Reset();
  }

  // A widget deleted after the test.
  void* Widget(const char* className = "QWidget", void* parent = nullptr, const char* name = "") {
    void* w = varnel_testing::makeWidget(className, parent, name);
    if (!parent) owned_.push_back(w);
    return w;
  }

 private:
  std::vector<void*> owned_;
};

}  // namespace bridgetest
