// Properties, child lookup, class names and variants.

#include <gtest/gtest.h>

#include "bridge/varnel.h"
#include "callback_fixture.h"
#include "native.h"

namespace {

using bridgetest::Recorder;
using bridgetest::String;
using bridgetest::TakeText;

class PropertiesTest : public bridgetest::CallbackTest {};

TEST_F(PropertiesTest, DynamicPropertyChangeSendsAnEvent) {
  void* w = Widget();
  // Both are static because the action below captures nothing and can name only statics. It runs
  // during the set call, by which time the listener has been assigned.
  static _QtEventListener* listener = nullptr;
  static std::string changed;
  listener = QtListen(w, QtEvent_DynamicPropertyChange, 0, RecordCallback, 1);
  Recorder::On(1, [] {
    changed = TakeText(QtDynamicPropertyChangeEvent_GetPropertyName(QtGetCurrentEvent(listener)));
  });
  // The 0 does not mean failure: a dynamic property is stored and still returns 0, as the getter
  // below shows. A declared property that takes its value returns 1.
  EXPECT_EQ(QtObjectSetPropBool(w, "varnel_dirty", 1), 0);
  EXPECT_EQ(Recorder::Count(1), 1);
  EXPECT_EQ(changed, "varnel_dirty");
  EXPECT_EQ(QtObjectGetPropBool(w, "varnel_dirty"), 1);
  // The same value again changes nothing, so nothing is sent.
  QtObjectSetPropBool(w, "varnel_dirty", 5);
  // The 5 is reduced to true, which equals the stored 1, so the count stays at 1. The later 0 is a
  // real change and raises it to 2.
  EXPECT_EQ(Recorder::Count(1), 1);
  QtObjectSetPropBool(w, "varnel_dirty", 0);
  EXPECT_EQ(Recorder::Count(1), 2);
  QtUnlisten(w, listener);
}

TEST_F(PropertiesTest, DeclaredPropertiesAreCaseSensitive) {
  void* w = Widget();
  // The widget declares "enabled", so the setter reports 1. With a capital letter the name matches
  // no declared property, and the two values then live side by side: 0 under "enabled", 1 under
  // "Enabled".
  EXPECT_EQ(QtObjectSetPropBool(w, "enabled", 0), 1);
  EXPECT_EQ(QtObjectGetPropBool(w, "enabled"), 0);
  EXPECT_EQ(QtObjectSetPropBool(w, "Enabled", 1), 0);  // a dynamic property
  EXPECT_EQ(QtObjectGetPropBool(w, "enabled"), 0);
  EXPECT_EQ(QtObjectGetPropBool(w, "Enabled"), 1);
  // A declared property that refuses the value.
  EXPECT_EQ(QtObjectSetPropString(w, "geometry", String("wide").get()), 0);
}

TEST_F(PropertiesTest, GettersConvert) {
  void* w = Widget();
  QtObjectSetPropString(w, "twelve", String("12").get());
  QtObjectSetPropString(w, "letters", String("abc").get());
  QtObjectSetPropDouble(w, "half", 2.5);
  QtObjectSetPropInt(w, "seven", 7);
  // Values are converted on reading, whatever type they were stored as: the text "12" reads as 12
  // or 12.0, the integer 7 as "7" or true. Text that is no number gives 0 and no error.
  EXPECT_EQ(QtObjectGetPropInt(w, "twelve"), 12);
  EXPECT_EQ(QtObjectGetPropInt(w, "letters"), 0);
  EXPECT_DOUBLE_EQ(QtObjectGetPropDouble(w, "twelve"), 12.0);
  EXPECT_DOUBLE_EQ(QtObjectGetPropDouble(w, "letters"), 0.0);
  EXPECT_DOUBLE_EQ(QtObjectGetPropDouble(w, "half"), 2.5);
  EXPECT_EQ(TakeText(QtObjectGetPropString(w, "seven")), "7");
  EXPECT_EQ(QtObjectGetPropBool(w, "seven"), 1);

  // A missing property reads as the zero or empty value of the type asked for, so a caller cannot
  // tell it from a stored 0 or from text that failed to convert.
  EXPECT_EQ(QtObjectGetPropBool(w, "missing"), 0);
  EXPECT_EQ(QtObjectGetPropInt(w, "missing"), 0);
  EXPECT_EQ(QtObjectGetPropDouble(w, "missing"), 0.0);
  EXPECT_EQ(TakeText(QtObjectGetPropString(w, "missing")), "");

  // Names and values outside ASCII must survive the way in and out.
  QtObjectSetPropString(w, "名前", String("値").get());
  EXPECT_EQ(TakeText(QtObjectGetPropString(w, "名前")), "値");
}

TEST_F(PropertiesTest, FindChildTakesDirectChildrenFirst) {
  void* window = Widget();
  void* group = Widget("QWidget", window, "group");
  void* deep = Widget("QPushButton", group, "ok");
  void* inner = Widget("QWidget", group, "twice");
  // The name "twice" is used at two depths. The nested widget hangs below the group, which was
  // added to the window first, so a plain depth-first walk would meet it before this label. The
  // search from the window must still return the label, and the search from the group the nested
  // one.
  void* direct = Widget("QLabel", window, "twice");
  EXPECT_EQ(QtObjectFindChild(window, "ok"), deep);
  EXPECT_EQ(QtObjectFindChild(window, "twice"), direct);
  EXPECT_EQ(QtObjectFindChild(group, "twice"), inner);
  EXPECT_EQ(QtObjectFindChild(window, "none"), nullptr);
  // A null name matches nothing, although the window has children.
  EXPECT_EQ(QtObjectFindChild(window, nullptr), nullptr);
  EXPECT_EQ(TakeText(QtObjectGetClassName(deep)), "QPushButton");
  EXPECT_EQ(TakeText(QtObjectGetClassName(QtApplication())), "Application");
}

TEST_F(PropertiesTest, DeleteLaterWaitsForTheLoop) {
  void* w = varnel_testing::makeWidget("QWidget");
  varnel_testing::ObjectWatch watch(w);
  QtDeleteObjectLater(w);
  EXPECT_TRUE(watch.alive());
  // The deletion is only queued by the call above; the object goes when the deferred deletions are
  // processed.
  varnel_testing::flushDeferredDeletions();
  EXPECT_FALSE(watch.alive());
}

// A null object or name is tolerated everywhere: setters return 0, and getters give what a missing
// property gives.
TEST_F(PropertiesTest, NullObjectsAndNames) {
  void* w = Widget();
  EXPECT_EQ(QtObjectSetPropInt(nullptr, "x", 1), 0);
  EXPECT_EQ(QtObjectSetPropInt(w, nullptr, 1), 0);
  EXPECT_EQ(QtObjectSetPropString(w, "x", nullptr), 0);
  EXPECT_EQ(QtObjectGetPropInt(nullptr, "x"), 0);
  EXPECT_EQ(QtObjectGetPropBool(w, nullptr), 0);
  EXPECT_EQ(QtObjectGetPropDouble(nullptr, nullptr), 0.0);
  EXPECT_EQ(TakeText(QtObjectGetPropString(nullptr, "x")), "");
  EXPECT_EQ(TakeText(QtObjectGetClassName(nullptr)), "");
  EXPECT_EQ(QtObjectFindChild(nullptr, "x"), nullptr);
  QtDeleteObjectLater(nullptr);
}

TEST_F(PropertiesTest, Variants) {
  // Variants only travel into the library; they must be made and freed.
  for (QtVariant* v :
       {QtCreateVariantInt(3), QtCreateVariantDouble(0.5), QtCreateVariantString(String("x").get()),
        QtCreateVariantString(nullptr), QtCreateVariantInvalid()}) {
    // Even a null string yields a variant object, which has to be freed like the others.
    EXPECT_NE(v, nullptr);
    QtDeleteVariant(v);
  }
  QtDeleteVariant(nullptr);
}

}  // namespace
