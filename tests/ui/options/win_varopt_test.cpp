#include "ui/options/win_varopt.h"

#include <gtest/gtest.h>

#include <string>

#include "bridge/testing/events.h"
#include "bridge/testing/loop.h"
#include "bridge/varnel.h"

namespace ui {
namespace {

namespace vt = varnel_testing;

TEST(VarOptWindow, KeysAndDoubleClickReachTheButtons) {
  const struct {
    const char* what;
    std::function<void(const VarOptWidgets&)> act;
    const char* clicked;
  } rows[] = {
      {"Ctrl+N",
       [](const VarOptWidgets& w) {
         vt::pressKey(w.List.ptr, 'N', QtModifier_Ctrl, "\x0e");
         vt::releaseKey(w.List.ptr, 'N', QtModifier_Ctrl, "\x0e");
       },
       "insert"},
      {"Ctrl+E",
       [](const VarOptWidgets& w) {
         vt::pressKey(w.List.ptr, 'E', QtModifier_Ctrl, "\x05");
         vt::releaseKey(w.List.ptr, 'E', QtModifier_Ctrl, "\x05");
       },
       "edit"},
      {"Delete",
       [](const VarOptWidgets& w) {
         vt::pressKey(w.List.ptr, QtKey_Delete, 0, "\x7f");
         vt::releaseKey(w.List.ptr, QtKey_Delete, 0, "\x7f");
       },
       "remove"},
      {"left double click",
       [](const VarOptWidgets& w) {
         vt::sendMouse(w.List.ptr, vt::MouseAction::DoubleClick, QtMouseButton_Left, 20, 20);
       },
       "edit"},
      {"right double click",
       [](const VarOptWidgets& w) {
         vt::sendMouse(w.List.ptr, vt::MouseAction::DoubleClick, QtMouseButton_Right, 20, 20);
       },
       ""},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    auto [pkg, dispose] = qt::CreatePkg();
    // The offscreen platform activates a window at its first showing only.
    const VarOptWindow window = CreateVarOptWindow(pkg);
    const VarOptWidgets& w = *window.Window.Widgets;
    std::string clicked;
    w.Insert.OnClick(pkg, [&] { clicked += "insert"; });
    w.Edit.OnClick(pkg, [&] { clicked += "edit"; });
    w.Remove.OnClick(pkg, [&] { clicked += "remove"; });
    window.Window.Display();
    vt::processPendingEvents();
    ASSERT_TRUE(vt::focusWidget(w.List.ptr));
    r.act(w);
    vt::processPendingEvents();
    EXPECT_EQ(clicked, r.clicked);
    EXPECT_EQ(window.RawTitle, "変数の設定（次元・値域・依存関係）");
    window.Window.Hide();
    dispose();
    vt::flushDeferredDeletions();
  }
}

}  // namespace
}  // namespace ui
