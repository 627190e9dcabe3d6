#include "ui/toolwindow/toolwindow.h"

#include <utility>

#include "qt/dialogs.h"

namespace ui {

namespace {

constexpr const char* kQuestionTitle = "確認メッセージ";
constexpr const char* kQuestion = "ウィンドウを削除しますか？";

}  // namespace

void configureToolWindowNode(const qt::WindowBase& window, const qt::NodeRef& data,
                             const BlankFlagT& blank, const qt::Pkg& pkg,
                             std::function<void()> remove) {
  // Set false when the window's scope goes: an answer to a question still
  // open then belongs to a window that is no more.
  auto live = std::make_shared<bool>(true);
  pkg.push([live] { *live = false; });

  // The flag only watches the first change; its scope ends with it.
  if (blank.Blank()) {
    const qt::CreatedPkg watch = qt::CreateSubpkg(pkg);
    qt::onTxnFinish(data, watch.pkg, [blank, dispose = watch.dispose] {
      blank.Clear();
      dispose();
    });
  }

  auto flow = [blank, live, remove = std::move(remove)] {
    if (blank.Blank()) {
      remove();
      return;
    }
    qt::ShowMsgBox(qt::QuestionMB, qt::YES | qt::NO, qt::YES, kQuestionTitle, kQuestion,
                   [live, remove](qt::MsgBoxBtn answer) {
                     if (*live && answer == qt::YES) remove();
                   });
  };
  window.OnClose(pkg, flow);
  window.OnShortcut("Ctrl+Backspace", 0, pkg, [window] { window.Close(); });
}

}  // namespace ui
