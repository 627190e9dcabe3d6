// The exported constants: each has the value of the table it was specified
// by, and the value of the toolkit enumerator it stands for, as the
// toolkit's meta-object system names it.

#include <gtest/gtest.h>

#include <iterator>

#include "bridge/testing/toolkit.h"
#include "bridge/varnel.h"

namespace {

// Checks the integer constants that the bridge exports against two sources at once. A table row
// joins a constant's address to the number expected of it and to the scope and name under which
// the running toolkit knows the same enumerator. The first test walks the table and compares the
// exported value, then the toolkit's, with the written number, so a wrong export and a toolkit
// that numbers differently both show up under the constant's name. The second test leaves the
// table aside and pins down which constants share a number and which must differ.
struct Constant {
  // Printed with a failed expectation: the rows are checked in one loop, and two unequal numbers
  // would not tell which row they came from.
  const char* name;
  // The address rather than a copy, so the test reads the exported symbol itself when it runs.
  // Filling the table reads no constant and so does not depend on the order of initialisation
  // between source files.
  const int* symbol;
  // Written out by hand, not taken from a toolkit header, so that a change made to the export and
  // the toolkit alike still fails here.
  int value;
  // The class or namespace holding the enumerator: "QEvent" for event types, "Qt" for keys and
  // cursors, "QMessageBox" for its icons and buttons.
  const char* scope;
  // May differ from the bridge's name: QtKey_Enter1 is paired with Key_Return, QtKey_Enter2 with
  // Key_Enter. It is looked up as text, so the compiler does not notice a misspelling.
  const char* enumerator;
};

// Message box buttons and modifiers are single bits, made to be joined with |: Yes, 0x4000, and
// No, 0x10000, give 0x14000. The message box icons are plain numbers: 1 | 2 would give 3, which is
// Critical. The font weights 50 and 75 are on the toolkit enumerators' scale, not on that of the
// 400 and 700 used with the font dialog.
const Constant kConstants[] = {
    {"QtEvent_MouseButtonPress", &QtEvent_MouseButtonPress, 2, "QEvent", "MouseButtonPress"},
    {"QtEvent_MouseButtonRelease", &QtEvent_MouseButtonRelease, 3, "QEvent", "MouseButtonRelease"},
    {"QtEvent_MouseButtonDblClick", &QtEvent_MouseButtonDblClick, 4, "QEvent",
     "MouseButtonDblClick"},
    {"QtEvent_MouseMove", &QtEvent_MouseMove, 5, "QEvent", "MouseMove"},
    {"QtEvent_KeyPress", &QtEvent_KeyPress, 6, "QEvent", "KeyPress"},
    {"QtEvent_KeyRelease", &QtEvent_KeyRelease, 7, "QEvent", "KeyRelease"},
    {"QtEvent_FocusIn", &QtEvent_FocusIn, 8, "QEvent", "FocusIn"},
    {"QtEvent_FocusOut", &QtEvent_FocusOut, 9, "QEvent", "FocusOut"},
    {"QtEvent_Enter", &QtEvent_Enter, 10, "QEvent", "Enter"},
    {"QtEvent_Leave", &QtEvent_Leave, 11, "QEvent", "Leave"},
    {"QtEvent_Paint", &QtEvent_Paint, 12, "QEvent", "Paint"},
    {"QtEvent_Move", &QtEvent_Move, 13, "QEvent", "Move"},
    {"QtEvent_Resize", &QtEvent_Resize, 14, "QEvent", "Resize"},
    {"QtEvent_Show", &QtEvent_Show, 17, "QEvent", "Show"},
    {"QtEvent_Hide", &QtEvent_Hide, 18, "QEvent", "Hide"},
    {"QtEvent_Close", &QtEvent_Close, 19, "QEvent", "Close"},
    {"QtEvent_WindowActivate", &QtEvent_WindowActivate, 24, "QEvent", "WindowActivate"},
    {"QtEvent_WindowDeactivate", &QtEvent_WindowDeactivate, 25, "QEvent", "WindowDeactivate"},
    {"QtEvent_Wheel", &QtEvent_Wheel, 31, "QEvent", "Wheel"},
    {"QtEvent_DynamicPropertyChange", &QtEvent_DynamicPropertyChange, 170, "QEvent",
     "DynamicPropertyChange"},
    {"QtKey_Escape", &QtKey_Escape, 0x01000000, "Qt", "Key_Escape"},
    {"QtKey_Tab", &QtKey_Tab, 0x01000001, "Qt", "Key_Tab"},
    {"QtKey_Backtab", &QtKey_Backtab, 0x01000002, "Qt", "Key_Backtab"},
    {"QtKey_Backspace", &QtKey_Backspace, 0x01000003, "Qt", "Key_Backspace"},
    {"QtKey_Enter1", &QtKey_Enter1, 0x01000004, "Qt", "Key_Return"},
    {"QtKey_Enter2", &QtKey_Enter2, 0x01000005, "Qt", "Key_Enter"},
    {"QtKey_Delete", &QtKey_Delete, 0x01000007, "Qt", "Key_Delete"},
    {"QtKey_Home", &QtKey_Home, 0x01000010, "Qt", "Key_Home"},
    {"QtKey_End", &QtKey_End, 0x01000011, "Qt", "Key_End"},
    {"QtKey_Left", &QtKey_Left, 0x01000012, "Qt", "Key_Left"},
    {"QtKey_Up", &QtKey_Up, 0x01000013, "Qt", "Key_Up"},
    {"QtKey_Right", &QtKey_Right, 0x01000014, "Qt", "Key_Right"},
    {"QtKey_Down", &QtKey_Down, 0x01000015, "Qt", "Key_Down"},
    {"QtKey_PageUp", &QtKey_PageUp, 0x01000016, "Qt", "Key_PageUp"},
    {"QtKey_PageDown", &QtKey_PageDown, 0x01000017, "Qt", "Key_PageDown"},
    {"QtKey_Shift", &QtKey_Shift, 0x01000020, "Qt", "Key_Shift"},
    {"QtKey_Ctrl", &QtKey_Ctrl, 0x01000021, "Qt", "Key_Control"},
    {"QtKey_Alt", &QtKey_Alt, 0x01000023, "Qt", "Key_Alt"},
    {"QtKey_F1", &QtKey_F1, 0x01000030, "Qt", "Key_F1"},
    {"QtKey_Menu", &QtKey_Menu, 0x01000055, "Qt", "Key_Menu"},
    {"QtMouseButton_Left", &QtMouseButton_Left, 1, "Qt", "LeftButton"},
    {"QtMouseButton_Right", &QtMouseButton_Right, 2, "Qt", "RightButton"},
    {"QtModifier_Shift", &QtModifier_Shift, 0x02000000, "Qt", "ShiftModifier"},
    {"QtModifier_Ctrl", &QtModifier_Ctrl, 0x04000000, "Qt", "ControlModifier"},
    {"QtModifier_Alt", &QtModifier_Alt, 0x08000000, "Qt", "AltModifier"},
    {"QtModifier_Meta", &QtModifier_Meta, 0x10000000, "Qt", "MetaModifier"},
    {"QtShortcutContext_Widget", &QtShortcutContext_Widget, 0, "Qt", "WidgetShortcut"},
    {"QtShortcutContext_Window", &QtShortcutContext_Window, 1, "Qt", "WindowShortcut"},
    {"QtShortcutContext_Global", &QtShortcutContext_Global, 2, "Qt", "ApplicationShortcut"},
    {"QtCursor_Default", &QtCursor_Default, 0, "Qt", "ArrowCursor"},
    {"QtCursor_Text", &QtCursor_Text, 4, "Qt", "IBeamCursor"},
    {"QtCursor_VerticalResize", &QtCursor_VerticalResize, 5, "Qt", "SizeVerCursor"},
    {"QtCursor_HorizontalResize", &QtCursor_HorizontalResize, 6, "Qt", "SizeHorCursor"},
    {"QtCursor_BothResize", &QtCursor_BothResize, 8, "Qt", "SizeFDiagCursor"},
    {"QtCursor_Link", &QtCursor_Link, 13, "Qt", "PointingHandCursor"},
    {"QtCursor_OpenHand", &QtCursor_OpenHand, 17, "Qt", "OpenHandCursor"},
    {"QtCursor_ClosedHand", &QtCursor_ClosedHand, 18, "Qt", "ClosedHandCursor"},
    {"QtFileDialog_AnyFile", &QtFileDialog_AnyFile, 0, "QFileDialog", "AnyFile"},
    {"QtFileDialog_ExistingFile", &QtFileDialog_ExistingFile, 1, "QFileDialog", "ExistingFile"},
    {"QtFileDialog_MultipleExistingFile", &QtFileDialog_MultipleExistingFile, 3, "QFileDialog",
     "ExistingFiles"},
    {"QtFileDialog_AcceptOpen", &QtFileDialog_AcceptOpen, 0, "QFileDialog", "AcceptOpen"},
    {"QtFileDialog_AcceptSave", &QtFileDialog_AcceptSave, 1, "QFileDialog", "AcceptSave"},
    {"QtInputDialog_TextInput", &QtInputDialog_TextInput, 0, "QInputDialog", "TextInput"},
    {"QtInputDialog_IntInput", &QtInputDialog_IntInput, 1, "QInputDialog", "IntInput"},
    {"QtInputDialog_DoubleInput", &QtInputDialog_DoubleInput, 2, "QInputDialog", "DoubleInput"},
    {"QtMsgBox_Information", &QtMsgBox_Information, 1, "QMessageBox", "Information"},
    {"QtMsgBox_Warning", &QtMsgBox_Warning, 2, "QMessageBox", "Warning"},
    {"QtMsgBox_Critical", &QtMsgBox_Critical, 3, "QMessageBox", "Critical"},
    {"QtMsgBox_Question", &QtMsgBox_Question, 4, "QMessageBox", "Question"},
    {"QtMsgBox_OK", &QtMsgBox_OK, 0x00000400, "QMessageBox", "Ok"},
    {"QtMsgBox_Save", &QtMsgBox_Save, 0x00000800, "QMessageBox", "Save"},
    {"QtMsgBox_Yes", &QtMsgBox_Yes, 0x00004000, "QMessageBox", "Yes"},
    {"QtMsgBox_No", &QtMsgBox_No, 0x00010000, "QMessageBox", "No"},
    {"QtMsgBox_Abort", &QtMsgBox_Abort, 0x00040000, "QMessageBox", "Abort"},
    {"QtMsgBox_Retry", &QtMsgBox_Retry, 0x00080000, "QMessageBox", "Retry"},
    {"QtMsgBox_Ignore", &QtMsgBox_Ignore, 0x00100000, "QMessageBox", "Ignore"},
    {"QtMsgBox_Cancel", &QtMsgBox_Cancel, 0x00400000, "QMessageBox", "Cancel"},
    {"QtMsgBox_Discard", &QtMsgBox_Discard, 0x00800000, "QMessageBox", "Discard"},
    {"QtFontWeight_Normal", &QtFontWeight_Normal, 50, "QFont", "Normal"},
    {"QtFontWeight_Bold", &QtFontWeight_Bold, 75, "QFont", "Bold"},
    {"QtFontStyle_Normal", &QtFontStyle_Normal, 0, "QFont", "StyleNormal"},
    {"QtFontStyle_Italic", &QtFontStyle_Italic, 1, "QFont", "StyleItalic"},
    {"QtStrokeStyle_None", &QtStrokeStyle_None, 0, "Qt", "NoPen"},
    {"QtStrokeStyle_Solid", &QtStrokeStyle_Solid, 1, "Qt", "SolidLine"},
    {"QtStrokeStyle_Dash", &QtStrokeStyle_Dash, 2, "Qt", "DashLine"},
    {"QtStrokeStyle_Dot", &QtStrokeStyle_Dot, 3, "Qt", "DotLine"},
    {"QtFillStyle_None", &QtFillStyle_None, 0, "Qt", "NoBrush"},
    {"QtFillStyle_Solid", &QtFillStyle_Solid, 1, "Qt", "SolidPattern"},
};

TEST(ConstantsTest, EachHasItsValueAndItsEnumerator) {
  // Guards against a row lost or added by accident; a constant added to the table needs this
  // number raised with it.
  EXPECT_EQ(std::size(kConstants), 88u);
  for (const Constant& c : kConstants) {
    // An expectation rather than an assertion, so one wrong constant does not hide the rows after
    // it.
    EXPECT_EQ(*c.symbol, c.value) << c.name;
    // Compared with the written number, not with the export, so a failure tells which side moved:
    // the line above fails for the bridge, this one for the toolkit.
    EXPECT_EQ(varnel_testing::toolkitEnumerator(c.scope, c.enumerator), c.value) << c.name;
  }
}

TEST(ConstantsTest, FamiliesOverlapInValue) {
  // Return and keypad Enter stay two keys, 0x01000004 and 0x01000005, so a listener that wants
  // either must compare with both.
  EXPECT_NE(QtKey_Enter1, QtKey_Enter2);
  // Both are 0. They go to QtCreateFileDialog as separate arguments, and swapping the two would
  // compile.
  EXPECT_EQ(QtFileDialog_AnyFile, QtFileDialog_AcceptOpen);
  // Also both 0: a bare number does not tell its family.
  EXPECT_EQ(QtShortcutContext_Widget, QtCursor_Default);
}

}  // namespace
