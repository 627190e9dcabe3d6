#pragma once
// One-shot streams, for chaining dialogs and actions in stream pipelines:
// each subscription does its work anew (a dialog shown, a function run),
// emits at most once and completes. A dialog is not closed when its
// subscriber goes away; its answer is simply dropped. GUI thread only.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "qt/dialogs.h"
#include "qt/on.h"
#include "qt/pkg.h"
#include "rx/empty_value.h"
#include "rx/observable.h"
#include "rx/sequence.h"

namespace qt {

// Shows the box at each subscription; emits the button that closed it.
rx::Observable<MsgBoxBtn> MsgBox(MsgBoxKind kind, MsgBoxBtn buttons, MsgBoxBtn defaultButton,
                                 std::string title, std::string text);

// Shows the dialog at each subscription; emits the chosen paths when the
// user accepts, nothing when the user cancels.
rx::Observable<std::vector<std::string>> FileDialog1(FileDialogKind kind, std::string name,
                                                     std::string extension);

// Calls f at each subscription, then emits one empty value.
rx::Observable<rx::EmptyValue> Proc(std::function<void()> f);

// Calls f at each subscription and continues with the stream it returns
// (its values, error and completion); with none, completes at once.
template <class T>
rx::Observable<T> Proc1(std::function<std::optional<rx::Observable<T>>()> f) {
  rx::Observable<rx::Observable<T>> chosen(
      [f = std::move(f)](const rx::DataPublisher<rx::Observable<T>>& p) {
        if (std::optional<rx::Observable<T>> s = f()) p.Next(*s);
        p.Complete();
      });
  return rx::Await(std::move(chosen), [](const rx::Observable<T>& s) { return s; });
}

// Runs the stream for its effects until the scope is disposed.
template <class T>
void Run(const rx::Observable<T>& stream, const Pkg& pkg) {
  On<T>(stream, pkg, [](const T&) {});
}

}  // namespace qt
