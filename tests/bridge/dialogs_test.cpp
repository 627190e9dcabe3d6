// Dialogs shown without blocking: message boxes, file, font and input
// dialogs. Every box a test shows is finished in it: an open modal box
// would block the input of the tests after it.

#include "bridge/testing/dialogs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bridge/testing/events.h"
#include "bridge/testing/loop.h"
#include "bridge/testing/objects.h"
#include "bridge/varnel.h"
#include "callback_fixture.h"
#include "native.h"
#include "support/temp_home.h"

namespace {

using bridgetest::Recorder;
using bridgetest::String;
using bridgetest::TakeText;
using varnel_testing::BoxButton;
namespace vt = varnel_testing;

// Shows dialogs through the bridge, finishes them with simulated keys or a close request, and
// checks what their callbacks read. A test creates a dialog, hands it to QtConsumeDialog with the
// number of a recorder callback, and sends the input; the callback runs before that input call
// returns and is the place to read the result, as the dialog is deleted soon after. Dialogs that
// are not consumed are deleted by the test itself. The box and its result are static members
// because the recorder's callbacks capture nothing, so a test works with one recorded box at a
// time.
class DialogsTest : public bridgetest::CallbackTest {
 protected:
  // A box consumed with callback 1, which records the result button.
  void* ConsumedBox(int buttons) {
    void* box = QtCreateMsgBox(QtMsgBox_Question, buttons, String("確認").get(),
                               String("変更を保存しますか?").get());
    box_ = box;
    // No button has this value, so a callback that did not run cannot pass for a result.
    result_ = -1;
    // Read inside the callback, while the box still exists.
    Recorder::On(1, [] { result_ = QtMsgBoxGetResultButton(box_); });
    QtConsumeDialog(box, RecordCallback, 1);
    return box;
  }
  static void Escape(void* box) { vt::pressKey(box, QtKey_Escape, 0, "\x1b"); }

  static inline void* box_ = nullptr;
  static inline int result_ = -1;
};

TEST_F(DialogsTest, EscapeGivesTheHiddenCancel) {
  void* box = ConsumedBox(QtMsgBox_Yes | QtMsgBox_No);
  vt::runLoopFor(30);
  // Yes and No offer no way to reject, so a Cancel button is added, marked false where the two
  // requested ones are marked true.
  EXPECT_EQ(vt::messageBoxButtons(box),
            (std::vector<BoxButton>{
                {QtMsgBox_Yes, true}, {QtMsgBox_No, true}, {QtMsgBox_Cancel, false}}));
  vt::ObjectWatch watch(box);
  Escape(box);
  EXPECT_EQ(Recorder::Count(1), 1);
  // The value of QtMsgBox_Cancel, written out: the caller gets Cancel although it did not ask for
  // that button.
  EXPECT_EQ(result_, 0x00400000);
  // The callback has already run, but the box goes away later, from the loop.
  EXPECT_TRUE(vt::runLoopUntil([&] { return !watch.alive(); }));
  // Deleting the box does not report a second result.
  EXPECT_EQ(Recorder::Count(1), 1);
}

TEST_F(DialogsTest, OwnCancelIsTheOnlyExtra) {
  for (const bool closeButton : {false, true}) {
    void* box = ConsumedBox(QtMsgBox_OK | QtMsgBox_Cancel);
    // With a Cancel of its own the box gets no further button, and both count as shown.
    EXPECT_EQ(vt::messageBoxButtons(box),
              (std::vector<BoxButton>{{QtMsgBox_OK, true}, {QtMsgBox_Cancel, true}}));
    if (closeButton) {
      vt::sendClose(box);
    } else {
      Escape(box);
    }
    EXPECT_EQ(result_, QtMsgBox_Cancel) << closeButton;
    // Deletes the finished box before the next round opens another.
    vt::flushDeferredDeletions();
  }
  // One call for each of the two rounds; the recorder is not reset between them.
  EXPECT_EQ(Recorder::Count(1), 2);
}

// The toolkit would finish the box from its close handling with 0.
TEST_F(DialogsTest, CloseButtonGivesCancel) {
  void* box = ConsumedBox(QtMsgBox_Save | QtMsgBox_Discard);
  vt::sendClose(box);
  EXPECT_EQ(Recorder::Count(1), 1);
  // Neither Save nor Discard serves as the rejecting button here, so closing reports Cancel.
  EXPECT_EQ(result_, QtMsgBox_Cancel);
  vt::flushDeferredDeletions();

  // The rejecting button of its own is the one the close button presses.
  ConsumedBox(QtMsgBox_Abort | QtMsgBox_Retry);
  vt::sendClose(box_);
  EXPECT_EQ(result_, QtMsgBox_Abort);
}

TEST_F(DialogsTest, BoxLivesThroughItsCallbackOnly) {
  static vt::ObjectWatch* watch = nullptr;
  // The -1 tells "did not run" from the 0 and 1 that the callbacks store.
  static int aliveInCallback = -1, aliveInTask = -1;
  box_ = QtCreateMsgBox(QtMsgBox_Information, QtMsgBox_OK, nullptr, String("完了").get());
  vt::ObjectWatch w(box_);
  watch = &w;
  Recorder::On(1, [] {
    // Needs both: the box is still alive and its result can still be read.
    aliveInCallback = watch->alive() && QtMsgBoxGetResultButton(box_) == QtMsgBox_OK;
    // Scheduled from within the callback, the task runs in a later turn of the loop. By then the
    // box is gone, so code that puts off its work must take the result along and not the box.
    QtSchedule(RecordCallback, 2);
  });
  Recorder::On(2, [] { aliveInTask = watch->alive(); });
  QtConsumeDialog(box_, RecordCallback, 1);
  vt::pressKey(box_, QtKey_Enter1, 0, "\r");  // the default button: OK
  // Can be checked without running the loop, unlike the task below.
  EXPECT_EQ(aliveInCallback, 1);
  EXPECT_TRUE(vt::runLoopUntil([] { return Recorder::Count(2) == 1; }));
  EXPECT_EQ(aliveInTask, 0);
}

TEST_F(DialogsTest, DefaultButtonHasTheFocus) {
  void* box = QtCreateMsgBox(QtMsgBox_Question, QtMsgBox_Yes | QtMsgBox_No, nullptr,
                             String("削除しますか?").get());
  QtMsgBoxSetDefaultButton(box, QtMsgBox_No);
  QtMsgBoxSetDefaultButton(box, QtMsgBox_Discard);  // not in the box: ignored
  box_ = box;
  Recorder::On(1, [] { result_ = QtMsgBoxGetResultButton(box_); });
  QtConsumeDialog(box, RecordCallback, 1);
  ASSERT_NE(vt::defaultButton(box), nullptr);
  // Not the first label, which the toolkit would pick now that labels take
  // the focus.
  EXPECT_EQ(vt::windowFocusWidget(box), vt::defaultButton(box));
  // 2 is the toolkit's ApplicationModal.
  EXPECT_EQ(QtObjectGetPropInt(box, "windowModality"), 2);
  // The texts can take the focus.
  void* message = QtObjectFindChild(box, "qt_msgbox_label");
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(QtWidgetAcceptsFocus(message), 1);
  vt::pressKey(box, QtKey_Enter1, 0, "\r");
  // Return pressed No, so the call that named Discard left the earlier default in place.
  EXPECT_EQ(result_, QtMsgBox_No);
}

// Shown, waited for by the loop, and accepted with Return.
TEST_F(DialogsTest, InputDialogStartsFromItsValue) {
  struct Case {
    int mode;
    // Owned by the test, which deletes it as soon as the dialog has been made; the dialog has to
    // keep its own value.
    QtVariant* value;
    int intValue;
    double doubleValue;
    std::string text;
  };
  _QtString* fortyTwo = QtNewStringUTF8("42", -1);
  // A text is converted for a number dialog: "42" gives 42. The ends of the int range are kept;
  // the lowest is written as a subtraction because 2147483648 does not fit an int. Doubles come
  // back with three decimals: 12345.6789 becomes 12345.679. An invalid variant starts from 0 or
  // from an empty text.
  const Case cases[] = {
      {QtInputDialog_IntInput, QtCreateVariantString(fortyTwo), 42, 0, ""},
      {QtInputDialog_IntInput, QtCreateVariantInt(2147483647), 2147483647, 0, ""},
      {QtInputDialog_IntInput, QtCreateVariantInt(-2147483647 - 1), -2147483647 - 1, 0, ""},
      {QtInputDialog_DoubleInput, QtCreateVariantDouble(12345.6789), 0, 12345.679, ""},
      {QtInputDialog_DoubleInput, QtCreateVariantDouble(-1e15), 0, -1e15, ""},
      {QtInputDialog_TextInput, QtCreateVariantString(fortyTwo), 0, 0, "42"},
      {QtInputDialog_IntInput, QtCreateVariantInvalid(), 0, 0, ""},
      {QtInputDialog_DoubleInput, QtCreateVariantInvalid(), 0, 0, ""},
      {QtInputDialog_TextInput, QtCreateVariantInvalid(), 0, 0, ""},
  };
  // Deleted before the dialogs are made, so the variants must not depend on it.
  QtDeleteString(fortyTwo);
  for (const Case& c : cases) {
    void* dialog = QtCreateInputDialog(c.mode, c.value, String("値").get(), String("数").get());
    QtDeleteVariant(c.value);
    // Both numbers are read in all modes: a getter that does not match the dialog's mode gives 0,
    // as with the int value of the dialog at 12345.6789.
    EXPECT_EQ(QtInputDialogGetIntValue(dialog), c.intValue);
    EXPECT_DOUBLE_EQ(QtInputDialogGetDoubleValue(dialog), c.doubleValue);
    if (c.mode == QtInputDialog_TextInput) {
      EXPECT_EQ(TakeText(QtInputDialogGetTextValue(dialog)), c.text);
    }
    vt::deleteObject(dialog);
  }

  static void* dialog = nullptr;
  static int accepted = -1, value = 0;
  void* seven = QtCreateVariantInt(7);
  dialog =
      QtCreateInputDialog(QtInputDialog_IntInput, static_cast<QtVariant*>(seven), nullptr, nullptr);
  QtDeleteVariant(static_cast<QtVariant*>(seven));
  Recorder::On(1, [] {
    accepted = QtDialogGetResultBoolean(dialog);
    value = QtInputDialogGetIntValue(dialog);
  });
  QtConsumeDialog(dialog, RecordCallback, 1);
  // The key below goes to whichever widget has the focus, and there may be none until the loop has
  // run.
  ASSERT_TRUE(vt::runLoopUntil([] { return vt::focusedWidget() != nullptr; }));
  vt::pressKey(vt::focusedWidget(), QtKey_Enter1, 0, "\r");
  EXPECT_EQ(Recorder::Count(1), 1);
  EXPECT_EQ(accepted, 1);
  // Accepted without typing, so this is the start value.
  EXPECT_EQ(value, 7);
}

TEST_F(DialogsTest, MultilineTextInput) {
  void* dialog = QtCreateInputDialog(QtInputDialog_TextInput, nullptr, nullptr, nullptr);
  QtInputDialogUseMultilineText(dialog);
  // The multiline editor is there after the switch, although the dialog has not been shown.
  EXPECT_EQ(vt::descendantsOfClass(dialog, "QPlainTextEdit"), 1);
  vt::deleteObject(dialog);
}

// A home folder of the test's own.
class FileDialogTest : public DialogsTest {
 protected:
  // Must stay declared before home_, which is initialised from it. As a fixture member it also
  // outlasts TearDown.
  const TempHome home;
  const std::string& home_ = home.path();
};

TEST_F(FileDialogTest, SaveAddsTheSuffixInTheHomeFolder) {
  static void* dialog = nullptr;
  static std::vector<std::string> files;
  static int count = -1, accepted = -1;
  // Static, so entries from an earlier run of the test in the same process would still be there.
  files.clear();
  // Named variables, because the array below holds bare pointers to their strings.
  const auto png = String("PNG (*.png)"), svg = String("SVG (*.svg)");
  _QtString* filters[] = {png.get(), svg.get()};
  dialog = QtCreateFileDialog(QtFileDialog_AnyFile, QtFileDialog_AcceptSave, filters, 2,
                              String("png").get());
  EXPECT_EQ(QtFileDialogGetResultFileCount(dialog), 1);  // the folder, before a choice
  Recorder::On(1, [] {
    accepted = QtDialogGetResultBoolean(dialog);
    count = QtFileDialogGetResultFileCount(dialog);
    // One valid index and one on either side of the range; the outer two give an empty text.
    for (const int i : {0, 1, -1}) {
      files.push_back(TakeText(QtFileDialogGetResultFileItem(dialog, i)));
    }
  });
  QtConsumeDialog(dialog, RecordCallback, 1);
  void* types = QtObjectFindChild(dialog, "fileTypeCombo");
  ASSERT_NE(types, nullptr);
  EXPECT_EQ(QtComboBoxGetItemCount(types), 2);
  EXPECT_EQ(TakeText(QtObjectGetPropString(types, "currentText")), "PNG (*.png)");
  void* name = QtObjectFindChild(dialog, "fileNameEdit");
  ASSERT_NE(name, nullptr);
  ASSERT_TRUE(vt::focusWidget(name));
  // Letter keys have the codes of the capitals, while the text keeps its case: 'o', 111, is sent
  // as key 79 with the text "o".
  for (const char c : std::string("out")) vt::pressKey(name, c - 'a' + 'A', 0, std::string(1, c));
  vt::pressKey(name, QtKey_Enter1, 0, "\r");
  ASSERT_EQ(Recorder::Count(1), 1);
  EXPECT_EQ(accepted, 1);
  EXPECT_EQ(count, 1);
  // The typed "out" gained the suffix given at creation and the path of the home folder.
  EXPECT_EQ(files, (std::vector<std::string>{home_ + "/out.png", "", ""}));
  vt::flushDeferredDeletions();
}

TEST_F(DialogsTest, FontDialogPresetAndItsCheckBoxes) {
  struct Case {
    int weight, expected;
  };
  // The dialog reports 400 or 700: a weight of 450 comes back as 400.
  for (const Case c : {Case{700, 700}, Case{450, 400}, Case{400, 400}}) {
    void* dialog = QtCreateFontDialog(String("DejaVu Sans").get(), 14, 0, c.weight);
    _QtString* family = nullptr;
    // Start values that differ from the expected ones, so an output left unwritten fails.
    int size = 0, style = -1, weight = 0;
    QtFontDialogGetResultFont(dialog, &family, &size, &style, &weight);
    EXPECT_EQ(TakeText(family), "DejaVu Sans");
    EXPECT_EQ(size, 14);
    EXPECT_EQ(style, 0);
    EXPECT_EQ(weight, c.expected) << c.weight;
    EXPECT_GE(vt::descendantsOfClass(dialog, "QCheckBox"), 2);
    // The check boxes exist, as the line above shows, but none is counted once the third argument
    // is true.
    EXPECT_EQ(vt::descendantsOfClass(dialog, "QCheckBox", true), 0);
    EXPECT_EQ(QtObjectGetPropInt(dialog, "windowModality"), 2);
    vt::deleteObject(dialog);
  }
}

TEST_F(DialogsTest, ResultsOfOtherObjects) {
  void* label = Widget("QLabel");
  EXPECT_EQ(QtDialogGetResult(label), 0);
  EXPECT_EQ(QtDialogGetResultBoolean(nullptr), 0);
  EXPECT_EQ(QtFileDialogGetResultFileCount(label), 0);
  EXPECT_EQ(TakeText(QtFileDialogGetResultFileItem(nullptr, 0)), "");
  EXPECT_EQ(TakeText(QtInputDialogGetTextValue(label)), "");
  QtConsumeDialog(label, RecordCallback, 1);
  // An object that is not a dialog is not shown either.
  EXPECT_FALSE(vt::isVisible(label));
}

}  // namespace
