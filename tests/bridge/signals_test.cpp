// Signals connected to the program.

#include <gtest/gtest.h>

#include "bridge/testing/events.h"
#include "bridge/varnel.h"
#include "callback_fixture.h"

namespace {

using bridgetest::Recorder;
namespace vt = varnel_testing;

class SignalsTest : public bridgetest::CallbackTest {};

TEST_F(SignalsTest, EachFormOfTheSignatureFindsTheSignal) {
  void* button = Widget("QPushButton");
  // The signature is normalised before the lookup, so blanks inside the parentheses do not matter.
  // The form without the argument also finds clicked(bool), since a signal may be connected with
  // fewer arguments than it carries.
  void* withArgument = QtConnect(button, "clicked(bool)", RecordCallback, 1);
  void* withBlanks = QtConnect(button, "clicked( bool )", RecordCallback, 2);
  void* withoutArgument = QtConnect(button, "clicked()", RecordCallback, 3);
  ASSERT_NE(withArgument, nullptr);
  ASSERT_NE(withBlanks, nullptr);
  ASSERT_NE(withoutArgument, nullptr);
  vt::clickButton(button);
  // One click calls all three, in the order they were connected.
  EXPECT_EQ(Recorder::Log(), (std::vector<uint64_t>{1, 2, 3}));

  // Deleting the connection objects ends the calls.
  QtDeleteObjectLater(withArgument);
  QtDeleteObjectLater(withBlanks);
  QtDeleteObjectLater(withoutArgument);
  vt::flushDeferredDeletions();
  vt::clickButton(button);
  // Still the three entries of the first click; the second added none.
  EXPECT_EQ(Recorder::Log().size(), 3u);
}

TEST_F(SignalsTest, UnknownSignalsGiveNull) {
  void* button = Widget("QPushButton");
  EXPECT_EQ(QtConnect(button, "valueChanged(int)", RecordCallback, 1), nullptr);
  EXPECT_EQ(QtConnect(button, "", RecordCallback, 1), nullptr);
  EXPECT_EQ(QtConnect(button, nullptr, RecordCallback, 1), nullptr);
  // A signature needs its parentheses; the bare name is not enough.
  EXPECT_EQ(QtConnect(button, "clicked", RecordCallback, 1), nullptr);
  // Qt's SIGNAL macro puts a 2 in front of the signature; callers must pass the text without it.
  EXPECT_EQ(QtConnect(button, "2clicked()", RecordCallback, 1), nullptr);
  EXPECT_EQ(QtConnect(button, "clicked()", nullptr, 1), nullptr);
  EXPECT_EQ(QtConnect(nullptr, "clicked()", RecordCallback, 1), nullptr);
  // The click shows that none of the refused calls left a connection behind.
  vt::clickButton(button);
  EXPECT_TRUE(Recorder::Log().empty());
}

TEST_F(SignalsTest, ConnectionOutlivesNothingOfTheSender) {
  void* button = vt::makeWidget("QPushButton");
  void* connection = QtConnect(button, "clicked()", RecordCallback, 1);
  // Watches the connection object, not the button, to show that deleting the sender leaves it
  // alive.
  vt::ObjectWatch watch(connection);
  vt::deleteObject(button);
  // Parentless: the connection object stays the caller's to delete.
  EXPECT_TRUE(watch.alive());
  QtDeleteObjectLater(connection);
  vt::flushDeferredDeletions();
  EXPECT_FALSE(watch.alive());
}

TEST_F(SignalsTest, ApplicationQuitRequestReachesTheProgram) {
  void* connection = QtConnect(QtApplication(), "quitRequested()", RecordCallback, 5);
  ASSERT_NE(connection, nullptr);
  // The loop ends here only because the action calls QtExit. If the request did not arrive, the
  // watchdog in RunMain would end the loop with -1 and fail the check below.
  Recorder::On(5, [] { QtExit(0); });
  // Delayed by 10 ms so that the quit event is posted from within the running loop.
  vt::callLater(10, [] { vt::postQuitEvent(); });
  EXPECT_EQ(bridgetest::RunMain(), 0);
  EXPECT_EQ(Recorder::Count(5), 1);
  QtDeleteObjectLater(connection);
}

}  // namespace
