/*
 * Wraps dialogs and a plain function as streams that act when subscribed, from values copied at
 * creation, and end after at most one value.
 */
#include "qt/one_shot_streams.h"

namespace qt {

rx::Observable<MsgBoxBtn> MsgBox(MsgBoxKind kind, MsgBoxBtn buttons, MsgBoxBtn defaultButton,
                                 std::string title, std::string text) {
  return rx::Observable<MsgBoxBtn>([=](const rx::DataPublisher<MsgBoxBtn>& p) {
    ShowMsgBox(kind, buttons, defaultButton, title, text, [p](MsgBoxBtn pressed) {
      p.Next(pressed);
      p.Complete();
    });
  });
}

rx::Observable<std::vector<std::string>> FileDialog1(FileDialogKind kind, std::string name,
                                                     std::string extension) {
  using Paths = std::vector<std::string>;
  return rx::Observable<Paths>([=](const rx::DataPublisher<Paths>& p) {
    ShowFileDialog1(kind, name, extension, [p](const Paths& paths, bool accepted) {
      // A dismissed dialog completes without a value, so a subscriber can tell it from an accepted
      // one.
      if (accepted) p.Next(paths);
      p.Complete();
    });
  });
}

rx::Observable<rx::EmptyValue> Proc(std::function<void()> f) {
  return rx::Observable<rx::EmptyValue>(
      [f = std::move(f)](const rx::DataPublisher<rx::EmptyValue>& p) {
        // Runs first: if f throws, no value and no completion are emitted from here.
        f();
        p.Next(rx::EmptyValue{});
        p.Complete();
      });
}

}  // namespace qt
