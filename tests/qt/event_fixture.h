#pragma once
// Event streams on a real widget (offscreen, 200 × 100, focused) with the
// GUI loop on virtual time: presses, releases, moves and keys go through
// the toolkit as the desktop sends them, and every value a stream gives is
// logged with the virtual time ("250 (1,2)").

#include <gtest/gtest.h>

#include <string>

#include "../rx/recorder.h"
#include "bridge/testing/events.h"
#include "bridge/varnel.h"
#include "fake_gui_loop.h"
#include "qt/on.h"
#include "widget_fixture.h"

namespace qttest {

class EventStreamTest : public WidgetTest {
 protected:
  void SetUp() override {
    varnel_testing::resizeWidget(w.ptr, 200, 100);
    ASSERT_TRUE(varnel_testing::focusWidget(w.ptr));
  }

  void Press(int x, int y, int button = QtMouseButton_Left) {
    varnel_testing::sendMouse(w.ptr, varnel_testing::MouseAction::Press, button, x, y);
  }
  // `held`: the buttons still down afterwards.
  void Release(int x, int y, int button = QtMouseButton_Left, int held = 0) {
    varnel_testing::sendMouse(w.ptr, varnel_testing::MouseAction::Release, button, x, y, 0, held);
  }
  // A move with the left button held.
  void Move(int x, int y) {
    varnel_testing::sendMouse(w.ptr, varnel_testing::MouseAction::Move, QtMouseButton_Left, x, y);
  }

  // Logs each value of the stream, shown by `show`, until the scope ends.
  template <class T, class Show>
  void Record(const rx::Observable<T>& s, const qt::Pkg& scope, Show show) {
    qt::On<T>(s, scope, [this, show](const T& v) { trace.Add(show(v)); });
  }

  FakeGuiLoop loop;
  rxtest::Recorder trace{&loop};
  qt::Widget w = Make("QWidget");
};

}  // namespace qttest
