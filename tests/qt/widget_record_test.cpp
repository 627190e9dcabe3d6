// Filling window records from the children of loaded forms.

#include "qt/widget_record.h"

#include <gtest/gtest.h>

#include <string>

#include "form_fixture.h"
#include "qt/window.h"
#include "support/expect_panic.h"

namespace {

using qttest::FormXml;
using qttest::W;

// A field is bound to the child whose name is the field's with a lower-case first letter, and its
// type sets the class that child must have. The field named _ is a placeholder and stays null.
struct TestWidgets {
  qt::PushButton Ok;
  qt::ComboBox UiFontSelect;
  qt::CheckBox _;
  qt::Label Div10;
};
// The fields are bound in this order, which decides the failure reported first and the fields
// already filled by then.
ZENTRIVO_WIDGET_RECORD(TestWidgets, Ok, UiFontSelect, _, Div10)

struct PlainWidgets {
  // The general type is no wildcard: it asks for a child of class QWidget itself, and a QFrame is
  // refused.
  qt::Widget Area;
};
ZENTRIVO_WIDGET_RECORD(PlainWidgets, Area)

class WidgetRecordTest : public qttest::WidgetTest {};

// Holds no child for the placeholder, so a lookup of it would make the load fail.
const std::string kMatching =
    W("QPushButton", "ok") + W("QComboBox", "uiFontSelect") + W("QLabel", "div10");

TEST_F(WidgetRecordTest, MatchingFormBindsAllButThePlaceholder) {
  auto window = qt::LoadWindow<TestWidgets>(FormXml(kMatching), 0, {}, pkg);
  const TestWidgets& w = *window.Widgets;
  EXPECT_EQ(w.Ok.className(), "QPushButton");
  EXPECT_EQ(w.UiFontSelect.className(), "QComboBox");
  EXPECT_EQ(w.Div10.className(), "QLabel");
  EXPECT_EQ(w._.ptr, nullptr);
  EXPECT_EQ(w.Ok.Window().ptr, window.ptr);
  EXPECT_FALSE(window.Visible());
}

TEST_F(WidgetRecordTest, BindingFailuresStopTheLoad) {
  struct Case {
    std::string children;
    std::string text;
  };
  // Each case spoils one child and leaves the others right, so the text names the only possible
  // cause.
  const Case cases[] = {
      {W("QPushButton", "ok") + W("QLabel", "div10"), "child Object uiFontSelect not found"},
      {W("QLabel", "ok") + W("QComboBox", "uiFontSelect") + W("QLabel", "div10"),
       "child ok: class not matching: QLabel (QPushButton)"},
      // Only the exact class: a subclass of QComboBox does not match.
      {W("QPushButton", "ok") + W("QFontComboBox", "uiFontSelect") + W("QLabel", "div10"),
       "child uiFontSelect: class not matching: QFontComboBox (QComboBox)"},
      // Case matters: "UiFontSelect" is not the child of the field.
      {W("QPushButton", "ok") + W("QComboBox", "UiFontSelect") + W("QLabel", "div10"),
       "child Object uiFontSelect not found"},
  };
  for (const Case& c : cases) {
    EXPECT_PANIC(qt::LoadWindow<TestWidgets>(FormXml(c.children), 0, {}, pkg), c.text)
        << c.children;
  }
  // Broken and empty form texts fail while the form is loaded, before any field is looked up.
  EXPECT_PANIC(qt::LoadWindow<TestWidgets>("<ui version=\"4.0\"><widget", 0, {}, pkg),
               "failed to load ui xml");
  EXPECT_PANIC(qt::LoadWindow<TestWidgets>("", 0, {}, pkg), "failed to load ui xml");
}

TEST_F(WidgetRecordTest, ErrorsKeepTheirCause) {
  // Loads the form without a record, so that the binding below can be called directly and returns
  // its error instead of panicking.
  const qt::Widget form(qt::Object{qt::loadWindowWidget(FormXml(W("QFrame", "area")), 0, {}, pkg)});
  PlainWidgets w;
  const util::Err err = qt::reflectAssignChildren(form, w);
  ASSERT_NE(err, nullptr);
  // The outer error adds the child's name to the message; its cause keeps the bare mismatch.
  EXPECT_EQ(err->Error(), "child area: class not matching: QFrame (QWidget)");
  ASSERT_NE(err->Cause(), nullptr);
  EXPECT_EQ(err->Cause()->Error(), "class not matching: QFrame (QWidget)");
  EXPECT_EQ(w.Area.ptr, nullptr);

  // The fields after the first failure stay null.
  const qt::Widget partial(
      qt::Object{qt::loadWindowWidget(FormXml(W("QPushButton", "ok")), 0, {}, pkg)});
  // Ok comes first and is bound before uiFontSelect is missed, so a failed call leaves the record
  // partly filled.
  TestWidgets t;
  EXPECT_EQ(qt::reflectAssignChildren(partial, t)->Error(), "child Object uiFontSelect not found");
  EXPECT_NE(t.Ok.ptr, nullptr);
  EXPECT_EQ(t.Div10.ptr, nullptr);
}

TEST_F(WidgetRecordTest, EmptyRecordLooksNothingUp) {
  // A window that is no object at all: any lookup would fail.
  qt::NoWidgets none;
  EXPECT_EQ(qt::reflectAssignChildren(qt::Object{}, none), nullptr);
  auto window = qt::LoadWindow<qt::NoWidgets>(FormXml(""), 0, {}, pkg);
  EXPECT_NE(window.ptr, nullptr);
  // The record exists even when it has no fields, so callers may dereference it.
  EXPECT_NE(window.Widgets, nullptr);
}

TEST_F(WidgetRecordTest, DirectChildBindsBeforeADeeperOne) {
  // The nested area comes first in the form text, so a search in document order would bind the
  // wrong one.
  const std::string children = W("QFrame", "box", W("QWidget", "area")) + W("QWidget", "area");
  auto window = qt::LoadWindow<PlainWidgets>(FormXml(children), 0, {}, pkg);
  const auto box = window.findChild("box");
  ASSERT_TRUE(box);
  EXPECT_NE(box->findChild("area")->ptr, window.Widgets->Area.ptr);
}

TEST_F(WidgetRecordTest, ChildNames) {
  // Only the first letter changes, so CGS keeps its capitals. Ä and Ω take more than one byte in
  // UTF-8, so lowering just the first byte would not do, and an empty name has no first letter at
  // all.
  const std::pair<std::string, std::string> cases[] = {
      {"DisclaimerButton", "disclaimerButton"},
      {"Ok", "ok"},
      {"Div10", "div10"},
      {"ElementaryChargeCGS", "elementaryChargeCGS"},
      {"x", "x"},
      {"Ärger", "ärger"},
      {"Ωmega", "ωmega"},
      {"", ""},
  };
  for (const auto& [field, child] : cases) EXPECT_EQ(qt::childName(field), child) << field;
}

}  // namespace
