// A small program on the toolkit layer alone, for the hands-on check under
// a virtual X display (hands_on_check.sh drives it with xdotool): controls
// bound to States, a label showing a State derived from them, a canvas
// whose rectangle a drag moves, a menu whose Ctrl+Q action quits and a
// button asking a question in a message box. Every finished transaction of
// its States is one line of the file named on the command line; where its
// controls are on the screen goes to that name + ".places" once the window
// is painted. Nothing is written to standard output.
//
//   qt_hands_on_demo LOG

#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>
#include <utility>

#include "qt/action.h"
#include "qt/control_bindings.h"
#include "qt/derived_state.h"
#include "qt/dialogs.h"
#include "qt/drag_events.h"
#include "qt/menu.h"
#include "qt/on.h"
#include "qt/paint_styles.h"
#include "qt/painter.h"
#include "qt/state.h"
#include "qt/toolkit.h"
#include "qt/window.h"

namespace qttest {
std::span<const std::pair<std::string_view, std::string_view>> HandsOnForms();
}

namespace {

struct DemoWidgets {
  qt::MenuBar MenuBar;
  qt::CheckBox Grid;
  qt::SpinBox Size;
  qt::ComboBox Mode;
  qt::PushButton Ask;
  qt::Label Summary;
  qt::Widget Canvas;
};
ZENTRIVO_WIDGET_RECORD(DemoWidgets, MenuBar, Grid, Size, Mode, Ask, Summary, Canvas)

constexpr double kRectWidth = 60, kRectHeight = 40;

std::string Bool(bool b) {
  return b ? "true" : "false";
}

std::string Number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", v);
  return text;
}

std::string ButtonName(qt::MsgBoxBtn b) {
  if (b == qt::YES) return "YES";
  if (b == qt::NO) return "NO";
  if (b == qt::CANCEL) return "CANCEL";
  return std::to_string(b);
}

// The log: one line per transaction, flushed at once, so that a check can
// read it while the program runs.
class Log {
 public:
  explicit Log(const std::string& path) : out_(path, std::ios::trunc) {}
  bool ok() const { return out_.good(); }
  void Line(const std::string& text) { out_ << text << '\n' << std::flush; }

 private:
  std::ofstream out_;
};

// "NAME X Y" of a point of the widget on the screen: at x from its left
// edge, half way down; its centre for a negative x.
std::string Place(std::string_view name, const qt::Widget& w, double x = -1) {
  const qt::Extent size = w.Size();
  const qt::Point p = w.MapToGlobal(x < 0 ? size.width / 2 : x, size.height / 2);
  return std::string(name) + " " + Number(p.x) + " " + Number(p.y) + "\n";
}

int Run(const std::string& logPath) {
  Log log(logPath);
  if (!log.ok()) {
    std::fprintf(stderr, "cannot write %s\n", logPath.c_str());
    return 2;
  }
  std::string_view form;
  for (const auto& [name, bytes] : qttest::HandsOnForms()) {
    if (name == "hands_on_demo") form = bytes;
  }
  auto [root, dispose] = qt::CreatePkg();
  const auto window = qt::LoadWindow<DemoWidgets>(form, 0, {}, root);
  const DemoWidgets& w = *window.Widgets;

  const qt::State<bool> grid = qt::BindCheckBox(w.Grid, false, root);
  const qt::State<int> size = qt::BindSpinBox(w.Size, 5, root);
  const qt::State<std::string> mode = qt::BindComboBox<std::string>(
      w.Mode, root, "exact", {{"厳密", "exact"}, {"数値", "numeric"}, {"混合", "hybrid"}});
  const qt::State<std::string> summary = qt::UseState3(grid, size, mode, {}, root, [=] {
    return Bool(grid.Val()) + " " + std::to_string(size.Val()) + " " + mode.Val();
  });
  summary.Watch(root, [label = w.Summary, summary] { label.SetText(summary.Val()); });

  // The rectangle's top-left corner; the canvas repaints after each change.
  const qt::State<qt::Point> corner = qt::UseState(qt::Point{20, 20}, w.Canvas, root);
  const qt::State<std::string> answer = qt::UseState(std::string(), qt::Widget{}, root);

  grid.OnTxnFinish(root, [&log, grid] { log.Line("check " + Bool(grid.Val())); });
  size.OnTxnFinish(root, [&log, size] { log.Line("size " + std::to_string(size.Val())); });
  mode.OnTxnFinish(root, [&log, mode] { log.Line("mode " + mode.Val()); });
  summary.OnTxnFinish(root, [&log, summary] { log.Line("summary " + summary.Val()); });
  corner.OnTxnFinish(root, [&log, corner] {
    log.Line("rect " + Number(corner.Val().x) + " " + Number(corner.Val().y));
  });
  answer.OnTxnFinish(root, [&log, answer] { log.Line("answer " + answer.Val()); });

  bool placed = false;
  w.Canvas.OnPaint(root, [&, corner](qt::Painter p, double width, double height) {
    p.Fill(0, 0, width, height, {255, 255, 255, 0});
    p.Fill(corner.Val().x, corner.Val().y, kRectWidth, kRectHeight, {0, 0, 255, 0});
    if (placed) return;
    placed = true;
    std::ofstream places(logPath + ".places", std::ios::trunc);
    const qt::Point origin = w.Canvas.MapToGlobal(0, 0);
    // The check box's indicator: the box is wider than what a click toggles.
    places << Place("check", w.Grid, 8) << Place("size", w.Size) << Place("mode", w.Mode)
           << Place("ask", w.Ask) << "canvas " << Number(origin.x) << " " << Number(origin.y)
           << "\n";
  });

  // A drag anywhere on the canvas moves the rectangle by as much.
  qt::On<qt::DragEvent<qt::Point>>(
      qt::DragEvents<qt::Point>(w.Canvas, [corner] { return corner.Val(); }), root,
      [corner](const qt::DragEvent<qt::Point>& d) {
        corner.Set({d.PressData.x + d.MovePoint.x - d.PressPoint.x,
                    d.PressData.y + d.MovePoint.y - d.PressPoint.y});
      });

  w.Ask.OnClick(root, [answer] {
    qt::ShowMsgBox(qt::QuestionMB, qt::YES | qt::NO, qt::YES, "確認", "続けますか?",
                   [answer](qt::MsgBoxBtn b) { answer.Set(ButtonName(b)); });
  });

  const qt::Menu file = qt::CreateMenu("ファイル", root);
  const qt::Action quit = qt::CreateAction("", "終了", "Ctrl+Q", 0, root);
  quit.OnTrigger(root, [] { qt::Exit(0); });
  file.AddAction(quit);
  w.MenuBar.AddMenu(file);

  window.Display();
  const int code = qt::Main();
  dispose();
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s LOG\n", argv[0]);
    return 2;
  }
  qt::Init();
  const int code = Run(argv[1]);
  qt::Dispose();
  return code;
}
