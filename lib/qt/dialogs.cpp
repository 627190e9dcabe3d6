/*
 * Creates message, file and font dialogs through the bridge and reports their results to a handler
 * later. Each function converts its text into a TempPkg, creates the dialog, and gives
 * consumeDialog a closure holding the dialog pointer and the handler. When the dialog finishes,
 * that closure reads the result from the pointer and calls the handler. The conversions last only
 * until the function returns, so the closures must not refer to them.
 */
#include "qt/dialogs.h"

#include <utility>

#include "bridge/varnel.h"
#include "qt/callback_entry.h"
#include "qt/callback_registry.h"
#include "qt/native_text.h"
#include "qt/pkg.h"
#include "util/panic.h"

namespace qt {

namespace {

// Shows the dialog; `finished` runs once when it finishes, while the
// dialog can still be read, and its registration goes right after.
void consumeDialog(void* dialog, std::function<void()> finished) {
  // A one-shot registration suits a dialog, which finishes once, and leaves no release for the
  // callers to handle.
  QtConsumeDialog(dialog, callbackCaller, makeOneShotCallback(std::move(finished)));
}

}  // namespace

void ShowMsgBox(MsgBoxKind kind, MsgBoxBtn buttons, MsgBoxBtn defaultButton, std::string_view title,
                std::string_view text, std::function<void(MsgBoxBtn)> handler) {
  TempPkg tmp;
  void* box = QtCreateMsgBox(kind, buttons, makeString(title, tmp), makeString(text, tmp));
  QtMsgBoxSetDefaultButton(box, defaultButton);
  // The button is read inside the callback, since no result exists when ShowMsgBox returns.
  consumeDialog(box,
                [box, handler = std::move(handler)] { handler(QtMsgBoxGetResultButton(box)); });
}

std::string FileDialogFilter::String() const {
  if (Extensions.empty()) util::Panic("");
  std::string patterns;
  for (const std::string& e : Extensions) {
    if (!patterns.empty()) patterns += ' ';
    // "*" stands alone, while other extensions get a "*." prefix: {"Images", {"png", "*"}} gives
    // "Images (*.png *)".
    if (e == "*") {
      patterns += '*';
    } else {
      patterns.append("*.").append(e);
    }
  }
  std::string text = Name;
  text.append(" (").append(patterns).append(")");
  return text;
}

void ShowFileDialog(FileDialogKind kind, const std::vector<FileDialogFilter>& filters,
                    std::function<void(const std::vector<std::string>&, bool)> handler) {
  // Rejecting an empty list here is what allows filters.front() below.
  if ((kind != OpenFileDialog && kind != SaveFileDialog) || filters.empty()) util::Panic("");
  std::vector<std::string> texts;
  texts.reserve(filters.size());
  // String panics on a filter without extensions, so after this loop the first filter is known to
  // have one to use as the suffix.
  for (const FileDialogFilter& f : filters) texts.push_back(f.String());
  // "*" is no suffix: a typed "out" would become "out.*".
  std::string suffix = filters.front().Extensions.front();
  if (suffix == "*") suffix.clear();
  TempPkg tmp;
  NativeStrings filterStrings = makeStrings(texts, tmp);
  const bool open = kind == OpenFileDialog;
  void* dialog =
      QtCreateFileDialog(open ? QtFileDialog_ExistingFile : QtFileDialog_AnyFile,
                         open ? QtFileDialog_AcceptOpen : QtFileDialog_AcceptSave,
                         filterStrings.data(), filterStrings.count(), makeString(suffix, tmp));
  consumeDialog(dialog, [dialog, handler = std::move(handler)] {
    std::vector<std::string> paths;
    const bool accepted = QtDialogGetResultBoolean(dialog) != 0;
    if (accepted) {
      const int n = QtFileDialogGetResultFileCount(dialog);
      for (int i = 0; i < n; ++i)
        paths.push_back(consumeString(QtFileDialogGetResultFileItem(dialog, i)));
    }
    // The handler runs on cancel too, with paths still empty, so callers can rely on being called
    // either way.
    handler(paths, accepted);
  });
}

void ShowFileDialog1(FileDialogKind kind, std::string_view name, std::string_view extension,
                     std::function<void(const std::vector<std::string>&, bool)> handler) {
  // Being built with exactly one extension, the filter always passes the emptiness checks; the
  // extension also becomes the default suffix unless it is "*".
  ShowFileDialog(kind, {FileDialogFilter{std::string(name), {std::string(extension)}}},
                 std::move(handler));
}

void ShowFontDialog(const Font& font, std::function<void(const Font&, bool)> handler) {
  TempPkg tmp;
  const nativeFont f = loadFont(font, tmp);
  void* dialog = QtCreateFontDialog(f.family, f.size, f.style, f.weight);
  consumeDialog(dialog, [dialog, handler = std::move(handler)] {
    // On cancel the dialog's font is not read, and the handler gets a default Font instead of the
    // preset one.
    if (!QtDialogGetResultBoolean(dialog)) {
      handler(Font{}, false);
      return;
    }
    _QtString* family = nullptr;
    int size = 0, style = 0, weight = 0;
    QtFontDialogGetResultFont(dialog, &family, &size, &style, &weight);
    handler(storeFont(family, size, style, weight), true);
  });
}

}  // namespace qt
