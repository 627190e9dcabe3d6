/*
 * Builds the window, its actions, its shortcuts and its menus, in that order, because the
 * shortcuts and menus refer to the actions. Menu entries and window shortcuts share the same
 * action objects, so a command connected to an action is reached by either way. The menus are made
 * once and put both in the menu bar and in the single pop-up menu. Everything is registered in the
 * caller's scope.
 */
#include "ui/windows/mainwindow.h"

#include <string>

#include "qt/shortcut.h"
#include "ui/windows/icons.h"

namespace ui {

// The functions hold no menu themselves; each makes one in whatever scope it is called with.
WorksheetMenus EmptyWorksheetMenus() {
  return {
      .Edit = [](const qt::Pkg& pkg) { return qt::CreateMenu("編集", pkg); },
      .Expression = [](const qt::Pkg& pkg) { return qt::CreateMenu("数式", pkg); },
  };
}

namespace {

MainWindowActions createActions(const qt::Pkg& pkg) {
  // No action repeats while its keys are held.
  const auto plain = [&](std::string_view icon, std::string_view text, std::string_view keys,
                         qt::ShortcutOptions options) {
    return qt::CreateAction(icon, text, keys, options, pkg);
  };
  // Checkable actions get neither icon nor keys, so the menus are where the user reaches them.
  const auto check = [&](std::string_view text) {
    return qt::CreateCheckableAction("", text, "", 0, pkg);
  };
  MainWindowActions a;
  a.New = plain("document-new", "新規...", "Ctrl+Shift+N", qt::AppWide);
  a.Open = plain("document-open", "開く...", "Ctrl+Shift+O", qt::AppWide);
  a.Save = plain("document-save", "保存", "Ctrl+S", qt::AppWide);
  a.SaveAs = plain("", "名前を付けて保存...", "Ctrl+Shift+S", qt::AppWide);
  a.Quit = plain("", "終了", "Ctrl+Q", qt::AppWide);
  // The icon argument is a whole SVG document here, while other actions pass an icon name or an
  // empty string.
  a.VarOpt = plain(OwnIcon("varopt"), "次元・値域・依存関係...", "Ctrl+D", qt::AppWide);
  a.Const = plain("dialog-information", "物理定数...", "Ctrl+K", qt::AppWide);
  a.Mode.Hybrid = check("ハイブリッド");
  a.Mode.Numeric = check("数値計算のみ");
  a.ImagUnit.SmallI = check("i");
  a.ImagUnit.SmallJ = check("j");
  a.ImagUnit.LargeI = check("I");
  a.ImagUnit.LargeJ = check("J");
  a.Round = plain("", "数値の表示形式...", "", qt::AppWide);
  a.AdvOpt = plain("preferences-system", "詳細オプション...", "", qt::AppWide);
  a.Approx = plain(OwnIcon("approx"), "近似（テイラー展開）...", "", qt::AppWide);
  a.Graph = plain(OwnIcon("graph"), "グラフ描画...", "Ctrl+G", qt::AppWide);
  a.Settings = plain("applications-system", "環境設定...", "", 0);
  a.Doc = plain("help-browser", "使い方...", "", 0);
  a.Attr = plain("", "OSS 情報...", "", 0);
  a.About = plain("", std::string("Zentrivo") + " について...", "", 0);
  return a;
}

// Fills the menus from finished actions and calls each worksheet function once, so the caller must
// reuse the returned menus rather than call again to get the same ones.
std::vector<qt::Menu> createMenus(const MainWindowActions& a, const WorksheetMenus& worksheet,
                                  const qt::Pkg& pkg) {
  const qt::Menu file = qt::CreateMenu("ファイル", pkg);
  file.AddAction(a.New, a.Open, a.Save, a.SaveAs);
  file.AddSeparator();
  file.AddAction(a.Quit);

  // The mode's title is written with a full-width hyphen-minus (U+FF0D).
  const qt::Menu mode = qt::CreateMenu("計算モ\uFF0Dド", pkg);
  mode.AddAction(a.Mode.Hybrid, a.Mode.Numeric);
  const qt::Menu imagUnit = qt::CreateMenu("虚数単位", pkg);
  imagUnit.AddAction(a.ImagUnit.SmallI, a.ImagUnit.SmallJ, a.ImagUnit.LargeI, a.ImagUnit.LargeJ);
  const qt::Menu options = qt::CreateMenu("オプション", pkg);
  // Mode and imaginary unit become submenus of the options menu, so they are not in the returned
  // list.
  options.AddMenu(mode, imagUnit);
  options.AddSeparator();
  options.AddAction(a.VarOpt, a.Const, a.Round);
  options.AddSeparator();
  options.AddAction(a.AdvOpt);

  const qt::Menu tools = qt::CreateMenu("ツール", pkg);
  tools.AddAction(a.Approx, a.Graph);
  tools.AddSeparator();
  tools.AddAction(a.Settings);

  const qt::Menu help = qt::CreateMenu("ヘルプ", pkg);
  help.AddAction(a.Doc);
  help.AddSeparator();
  help.AddAction(a.Attr, a.About);

  // The order of this list is the order in the menu bar and in the pop-up menu, with the
  // worksheet's two menus in second and fourth place.
  return {file, worksheet.Edit(pkg), options, worksheet.Expression(pkg), tools, help};
}

}  // namespace

MainWindow CreateMainWindow(const WorksheetMenus& worksheet, const qt::Pkg& pkg) {
  MainWindow w;
  w.Window = qt::CreateMainWindow(qt::WinMenuBar, OwnIcon("program"), "Zentrivo", 840, 480, {}, pkg);
  w.Actions = createActions(pkg);
  // This reference points into the local result. It serves only within this function, which is why
  // the handlers below capture copies of the actions.
  const MainWindowActions& a = w.Actions;

  // In this window only, beside the application-wide keys of New and Open.
  w.Window.OnShortcut("Ctrl+N", 0, pkg, [n = a.New] { n.Trigger(); });
  w.Window.OnShortcut("Ctrl+O", 0, pkg, [o = a.Open] { o.Trigger(); });
  // The close keys trigger the quit action instead of closing the window directly, so they take
  // the same path as Ctrl+Q and the menu entry.
  w.Window.OnCloseShortcut(pkg, [q = a.Quit] { q.Trigger(); });

  w.Menus = createMenus(a, worksheet, pkg);
  w.Window.Widgets->MenuBar.AddMenu(w.Menus);

  // Every command from the keyboard: the six menus in one, at the top-left.
  w.AllMenus = qt::CreateMenu("メニュー", pkg);
  w.AllMenus.AddMenu(w.Menus);
  // The handler outlives this function's local record, so it captures its own copy of the window
  // handle.
  const qt::Window<qt::MainWindowWidgets> window = w.Window;
  w.Window.OnShortcut("Ctrl+Menu", 0, pkg,
                      [all = w.AllMenus, window] { all.Popup(window, 0, 0); });
  return w;
}

}  // namespace ui
