/*
 * Shows the terms of use in a window with a scope of its own, so that hiding it, by whichever way,
 * disposes of that scope and of the handlers bound in it.
 */
#include "ui/about/win_disclaimer.h"

#include "ui/forms/forms.h"

namespace ui {

std::string_view disclaimerHtml() {
  return "<ul>"
         "<li style=\"margin-top: "
         "10px;\">本ソフトウェアは、計算結果が正しいことを保証しません。</li>"
         "<li style=\"margin-top: 10px;\">本ソフトウェアを使用したことにより生じたいかなる損害"
         "・不利益についても、開発者は一切の責任を負いません。</li>"
         "<li style=\"margin-top: 10px;\">数式処理システムは、その性質上、純粋数学でいう同値変形"
         "を行うものではありません。また、本ソフトウェアの数値計算は誤差を厳密に評価していません。"
         "そのため、実装に誤りがなくても、結果が不正確になることがあります。</li>"
         "</ul>";
}

DisclaimerWindow ShowDisclaimerWindow(const qt::Pkg& pkg) {
  const qt::CreatedPkg sub = qt::CreateSubpkg(pkg);
  const auto w =
      qt::LoadWindow<DisclaimerWidgets>(Form("disclaimerWindow"), qt::WinNoMinMax, {}, sub.pkg);
  const qt::WindowBase window = w;
  auto hide = [window] { window.Hide(); };
  w.OnHide(sub.pkg, sub.dispose);
  const qt::PushButton ok = w.Widgets->Ok;
  // Return goes through the button's click, so key and button share one handler, and the hide that
  // follows ends the sub-scope.
  w.OnEnterKey(sub.pkg, [ok] { ok.Click(); });
  w.OnCloseShortcut(sub.pkg, hide);
  ok.OnClick(sub.pkg, hide);
  w.Widgets->Content.SetHtml(disclaimerHtml());
  w.Show();
  return w;
}

}  // namespace ui
