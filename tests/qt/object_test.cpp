// Objects: class names, descendants, properties, signals and listeners.

#include "qt/object.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bridge/testing/events.h"
#include "bridge/testing/loop.h"
#include "bridge/varnel.h"
#include "qt/application.h"
#include "qt/modifiers.h"
#include "support/expect_panic.h"
#include "widget_fixture.h"

namespace {

// Drives toolkit widgets through the object wrapper: child lookup, deferred deletion, properties
// by name, signals and event listeners. Widgets mostly come from the fixture's Make, and the
// bridge's testing helpers simulate clicks and keys, so that input takes the way through the
// toolkit to the handler. Connections belong to a scope: disposing it ends them, and a scope
// already disposed refuses new connections and listeners with a panic. A second fixture adds a
// focused line edit for the key tests.
class ObjectTest : public qttest::WidgetTest {};

TEST_F(ObjectTest, ClassNameAndChildren) {
  qt::Widget top = Make("QWidget");
  qt::Widget button = Make("QPushButton", top, "ok");
  EXPECT_EQ(button.className(), "QPushButton");
  EXPECT_EQ(top.findChild("ok"), std::optional<qt::Object>(button));
  EXPECT_EQ(top.findChild("nobody"), std::nullopt);
}

TEST_F(ObjectTest, ScopeDeletesItsObjectLater) {
  void* w = varnel_testing::makeWidget("QWidget");
  // The watch tells whether the widget still exists without going through `w`, which dangles once
  // the deferred deletion has run.
  varnel_testing::ObjectWatch watch(w);
  auto [scope, dispose] = qt::CreateSubpkg(pkg);
  qt::pushObjectDeletion(w, scope);
  dispose();
  EXPECT_TRUE(watch.alive());  // deferred to the loop
  varnel_testing::flushDeferredDeletions();
  EXPECT_FALSE(watch.alive());
}

TEST_F(ObjectTest, PropertiesByName) {
  qt::Widget w = Make("QLineEdit");
  w.setPropString("text", "計算結果");
  EXPECT_EQ(w.getPropString("text"), "計算結果");
  w.setPropBool("enabled", false);
  EXPECT_FALSE(w.getPropBool("enabled"));
  w.setPropInt("maxLength", 12);
  EXPECT_EQ(w.getPropInt("maxLength"), 12);
  w.setPropDouble("varnel_scale", 0.1);
  // 0.1 has no exact binary form, so the exact comparison shows that the double comes back
  // unrounded.
  EXPECT_EQ(w.getPropDouble("varnel_scale"), 0.1);
  // Missing ones read as nothing; an undeclared name becomes a dynamic one.
  EXPECT_EQ(w.getPropString("noSuch"), "");
  EXPECT_FALSE(w.getPropBool("noSuch"));
  EXPECT_EQ(w.getPropInt("noSuch"), 0);
  EXPECT_EQ(w.getPropDouble("noSuch"), 0.0);
  w.setPropString("varnel_note", "x");
  EXPECT_EQ(w.getPropString("varnel_note"), "x");
}

TEST_F(ObjectTest, SignalRunsItsHandlerUntilTheScopeEnds) {
  qt::Widget button = Make("QPushButton");
  int clicks = 0;
  auto [scope, dispose] = qt::CreateSubpkg(pkg);
  button.connect("clicked(bool)", scope, [&] { ++clicks; });
  varnel_testing::clickButton(button.ptr);
  varnel_testing::clickButton(button.ptr);
  EXPECT_EQ(clicks, 2);
  dispose();
  // The button outlives the scope and is really clicked here. The count stays at 2 only because
  // the connection is gone.
  varnel_testing::clickButton(button.ptr);
  EXPECT_EQ(clicks, 2);
}

TEST_F(ObjectTest, MissingSignalNamesClassAndSignatureAsWritten) {
  qt::Widget button = Make("QPushButton");
  // The message keeps the spaces inside the signature, so it can be found in the source just as
  // the caller wrote it.
  EXPECT_PANIC(button.connect("valueChanged( int )", pkg, [] {}),
               "no such signal: QPushButton::valueChanged( int )");
}

TEST_F(ObjectTest, DisposedScopeTakesNoConnectionOrListener) {
  qt::Widget button = Make("QPushButton");
  auto [scope, dispose] = qt::CreateSubpkg(pkg);
  dispose();
  EXPECT_PANIC(button.connect("clicked(bool)", scope, [] {}), "use of disposed pkg");
  EXPECT_PANIC(button.listen(qt::keyPressEvent(), false, scope, [](qt::Event) {}),
               "use of disposed pkg");
}

class KeyListenerTest : public qttest::WidgetTest {
 protected:
  // Simulated keys need the edit to have the focus. The member is already built when SetUp runs,
  // although it is declared further down.
  void SetUp() override { ASSERT_TRUE(varnel_testing::focusWidget(edit.ptr)); }
  void Type(int key, int modifiers, const std::string& text) {
    varnel_testing::pressKey(edit.ptr, key, modifiers, text);
  }
  qt::Widget edit = Make("QLineEdit");
};

TEST_F(KeyListenerTest, ConsumingListenerKeepsTheKeyFromTheWidget) {
  for (bool consume : {false, true}) {
    SCOPED_TRACE(consume);
    // Both rounds share one edit. The first round leaves "x" in it, which would make the consuming
    // round fail if it were not cleared.
    edit.setPropString("text", "");
    auto [scope, dispose] = qt::CreateSubpkg(pkg);
    int seen = 0;
    edit.listen(qt::keyPressEvent(), consume, scope, [&](qt::Event) { ++seen; });
    Type('X', 0, "x");
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(edit.getPropString("text"), consume ? "" : "x");
    dispose();
  }
}

TEST_F(KeyListenerTest, KeyEventReaders) {
  std::vector<qt::KeyEventData> keys;
  std::vector<qt::MouseEventData> mice;
  edit.listen(qt::keyPressEvent(), false, pkg, [&](qt::Event e) {
    // The values are read out while the event is being delivered. The vectors keep the results, so
    // the checks below need no event.
    keys.push_back(qt::keyEvent_get_Key_Modifiers_Repeat_Letter(e));
    mice.push_back(qt::mouseEvent_get_Button_Position(e));
  });
  const int keypad = 0x20000000;  // the toolkit's keypad bit
  Type('A', QtModifier_Shift, "A");
  // The keypad bit goes in together with Meta but must not come out again: the modifiers read
  // below equal Meta alone.
  Type('5', QtModifier_Meta | keypad, "5");
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_EQ(keys[0].key, 65);
  EXPECT_EQ(keys[0].modifiers, qt::Shift());
  EXPECT_EQ(keys[0].letter, 'A');
  EXPECT_FALSE(keys[0].repeat);
  const qt::Modifiers meta = keys[1].modifiers;
  EXPECT_EQ(meta, qt::Meta());
  EXPECT_FALSE(meta.None());
  EXPECT_FALSE(meta.Ctrl() || meta.Shift() || meta.Alt());
  // The key '5' is not a letter and reads as 0, whereas 'A' above reads as itself.
  EXPECT_EQ(keys[1].letter, 0);
  // The toolkit's modifiers of the last input event, masked just the same.
  EXPECT_EQ(qt::CurrentModifiers(), qt::Meta());
  // A mouse reader on a key event reads zeros.
  EXPECT_EQ(mice[0].button, 0);
  EXPECT_EQ(mice[0].x, 0);
  EXPECT_EQ(mice[0].y, 0);
}

TEST_F(ObjectTest, QuitRequestReachesItsHandler) {
  int requests = 0;
  qt::OnQuitRequest(pkg, [&] { ++requests; });
  qt::OnAppStateChange(pkg, [] {});
  varnel_testing::postQuitEvent();
  // The quit event is only posted, so the loop has to run until the handler has counted it.
  EXPECT_TRUE(varnel_testing::runLoopUntil([&] { return requests == 1; }));
}

}  // namespace
