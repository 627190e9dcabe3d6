// The graph window of 1/x on a real X display (run under xvfb-run),
// captured by ImageMagick's import as the screen shows it: no pixel column
// near the pole holds curve pixels in both the top and the bottom fifth of
// the view. The picture is kept in the screenshot folder.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "bridge/testing/images.h"
#include "bridge/testing/loop.h"
#include "bridge/testing/objects.h"
#include "ui/win_graph/win_graph.h"
#include "ui/helpers/graph_screen_window.h"

namespace {

namespace vt = varnel_testing;

// Runs the command through the shell and returns what it printed, minus trailing newlines and
// spaces. The exit status is dropped, so a failed command shows only as an empty or short string,
// which the caller has to check.
std::string output(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buf[256];
    while (fgets(buf, sizeof buf, p) != nullptr) out += buf;
    pclose(p);
  }
  while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
  return out;
}

// Blue must lead both other channels by more than 60, so greys and white fail, and so does a pale
// edge pixel: 200, 200, 255 fails, 100, 100, 255 passes.
bool blue(const vt::Pixel& p) {
  return p.blue > p.red + 60 && p.blue > p.green + 60;
}

TEST(GraphWindowScreen, PoleOfOneOverXIsNotJoinedAcrossTheView) {
  ASSERT_EQ(std::system("command -v import >/dev/null && command -v xdotool >/dev/null"), 0)
      << "ImageMagick's import and xdotool are needed";
  auto [pkg, dispose] = qt::CreatePkg();
  const uitest::GraphScreenWindow env(pkg);
  const ui::graphWindowP w = env.open(uitest::GraphScreenWindow::graphOf({"(/ 1 x)"}));
  vt::runLoopFor(300);

  // The answer: 1/x at every sample, as the evaluator gives it.
  const ui::ElementP e = env.requests.Val().at(0)->List.at(0);
  const auto& p = std::get<std::shared_ptr<const ui::GraphP>>(e->ExtraParams);
  std::vector<df::Complex> v;
  // One value per sample, in sample order, with a zero imaginary part.
  for (const df::Complex& s : p->VariableSamples)
    v.push_back(df::Complex{df::Div(df::One(), s.X, nullptr), df::Zero});
  ui::ElementResponse r;
  r.Status = ui::ResponseStatus::Result;
  r.Data = ng::Numeric::Scalar(ng::EmptyUnit(), ng::ComplexList::Copy(v));
  // Filed under the element taken from the window's own request, so the answer belongs to that
  // request.
  env.response.Set(std::make_shared<const ui::Response>(
      ui::Response().Inserted(e, std::make_shared<const ui::ElementResponse>(std::move(r)))));
  vt::runLoopFor(300);

  const std::string id = output("xdotool search --name '函数グラフ' | head -1");
  ASSERT_FALSE(id.empty());
  const std::string file = std::string(SCREENSHOT_DIR) + "/graph_window_pole.png";
  ASSERT_EQ(std::system(("import -window " + id + " " + file).c_str()), 0);
  std::ifstream in(file, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const vt::Image shot = vt::decodePng(bytes);
  ASSERT_FALSE(shot.empty());

  // Both rectangles are in screen coordinates while the shot starts at the window's corner, so the
  // difference gives the view's place in the picture.
  const vt::ScreenRect win = vt::globalGeometry(w->window.ptr);
  const vt::ScreenRect view = vt::globalGeometry(w->window.Widgets->View.ptr);
  const int left = view.x - win.x;
  const int top = view.y - win.y;
  ASSERT_LE(left + view.width, shot.width);
  ASSERT_LE(top + view.height, shot.height);
  int curve = 0;
  for (int y = 0; y < view.height; ++y)
    for (int x = 0; x < view.width; ++x) curve += blue(shot.at(left + x, top + y)) ? 1 : 0;
  // Guards the check below, which an empty view with no curve at all would pass.
  EXPECT_GT(curve, 100);
  const int pole = view.width / 2;
  // Integer division: a height of 203 gives 40, so rows 0 to 39 and 163 to 202 are scanned.
  const int fifth = view.height / 5;
  for (int x = pole - 4; x <= pole + 4; ++x) {
    bool upper = false, lower = false;
    for (int y = 0; y < fifth; ++y) upper |= blue(shot.at(left + x, top + y));
    for (int y = view.height - fifth; y < view.height; ++y)
      lower |= blue(shot.at(left + x, top + y));
    // Blue at one end is fine, as each branch runs off towards its own edge; only a stroke joining
    // the branches colours both ends of a column.
    EXPECT_FALSE(upper && lower) << "column " << x;
  }
  w->close();
  dispose();
}

}  // namespace
