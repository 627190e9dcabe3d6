// Painting a graph view onto an image: paint order, grid and axis
// opacities, curves of visible items, "Loading...", far origins and the
// inspection line.

#include "ui/win_graph/graph_draw.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "bridge/testing/images.h"
#include "qt/painter.h"
#include "ui/typeset/typeset_fixture.h"

namespace ui {
namespace {

namespace vt = varnel_testing;

using pts = std::vector<qt::Point>;

TEST(GraphClip, OffViewEndsMovedJustOutsideAlongTheirSegment) {
  struct clipCase {
    const char* name;
    pts in;
    pts out;
  };
  const std::vector<clipCase> cases = {
      {"inside unchanged", {{0, 10}, {1, 20}}, {{0, 10}, {1, 20}}},
      // From (0, 50) to (2, −4e9): crosses y = −1 at x = 2 × 51 / (4e9 + 50).
      {"leaving at the top", {{0, 50}, {2, -4e9}}, {{0, 50}, {2 * 51 / (4e9 + 50), -1}}},
      {"entering from the bottom", {{0, 300}, {1, 50}}, {{0.796, 101}, {1, 50}}},
      {"a spike becomes two edge points",
       {{0, 50}, {1, 250}, {2, 50}},
       {{0, 50}, {0.255, 101}, {1.745, 101}, {2, 50}}},
      {"a lone point beyond the view draws nothing", {{3, -5}}, {}},
  };
  for (const clipCase& c : cases) {
    SCOPED_TRACE(c.name);
    const pts got = clippedPolyline(c.in, 100);
    ASSERT_EQ(got.size(), c.out.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_NEAR(got[i].x, c.out[i].x, 1e-9);
      EXPECT_DOUBLE_EQ(got[i].y, c.out[i].y);
    }
  }
}

TEST(GraphPen, StoredWidthLimitedToTheDialogRange) {
  const std::vector<std::pair<std::int32_t, double>> cases = {
      {0, 1}, {1, 1}, {2, 2}, {5, 5}, {6, 5}, {2000000000, 5}, {-7, 1}};
  for (auto [stored, drawn] : cases) EXPECT_EQ(graphPenWidth(stored), drawn) << stored;
}

class GraphPaintTest : public uitest::TypesetTest {
 protected:
  static constexpr int W = 200;
  static constexpr int H = 100;

  vt::Image paint(const graphPaintInputs& in) {
    _QtImage* image = QtCreateImage(W, H);
    {
      qt::CreatedPkg scope = qt::CreatePkg();
      qt::Painter p = qt::paintDevice(QtPaintDeviceFromImage(image), scope.pkg);
      paintGraph(p, W, H, in);
      scope.dispose();
    }
    vt::Image out = vt::imageOf(image);
    QtDeleteImage(image);
    return out;
  }

  auxInfoP aux(double dx, double dy) const {
    auto a = std::make_shared<auxInfoT>();
    a->originDelta = {dx, dy};
    a->gridSize = {50, 50};
    a->viewSize = {W, H};
    a->variable = ExprBlank();
    return a;
  }

  // A curve along row 30 for the whole width.
  respDataP flat(const ExprP& f, double row, bool loading = false) const {
    auto d = std::make_shared<respDataT>();
    d->reqData.f = f;
    d->loading = loading;
    if (!loading) d->lines = {{{0, row}, {double(W), row}}};
    return d;
  }

  graphPaintInputs inputs(std::vector<respDataP> list, auxInfoP a) {
    graphPaintInputs in;
    auto c = std::make_shared<respContentT>();
    c->dataList = std::move(list);
    c->auxInfo = std::move(a);
    in.content = c;
    in.config = BlankGraph().Config;
    in.itemOf = [this](const ExprP& f) -> const GraphItem* {
      for (const auto& [e, item] : items)
        if (e == f) return &item;
      return nullptr;
    };
    in.compilerConfig = &cpCfg;
    in.style = &style;
    loading = graphLoadingNode(style);
    in.loadingNode = loading.get();
    return in;
  }

  std::vector<std::pair<ExprP, GraphItem>> items;
  CompilerConfig cpCfg;
  NodeP loading;
};

GraphItem item(util::Color c, bool hidden = false) {
  GraphItem i;
  i.Color = c;
  i.Hidden = hidden;
  i.LineStyle.V = "solid_line";
  return i;
}

const util::Color kRed{120, 1000, 500, 0};

TEST_F(GraphPaintTest, GridAxesAndCurvesOnWhite) {
  const ExprP f = Expr0(ExprType::Symbol, "f");
  const ExprP g = Expr0(ExprType::Symbol, "g");
  items = {{f, item(kRed)}, {g, item(kRed, true)}};
  const vt::Image img = paint(inputs({flat(f, 30), flat(g, 80)}, aux(0, 0)));
  // Background.
  EXPECT_EQ(img.at(10, 10), (vt::Pixel{255, 255, 255, 255}));
  // Grid columns at 50 and 150 (origin at 100), 2 pixels wide: 255 × 0.05
  // rounds to alpha 13, black over white gives 242.
  for (int x : {49, 50, 149, 150}) EXPECT_EQ(img.at(x, 10), (vt::Pixel{242, 242, 242, 255})) << x;
  // Axes at column 100 and row 50: alpha 64 gives 191; drawn once, not
  // over a grid line.
  EXPECT_EQ(img.at(100, 10), (vt::Pixel{191, 191, 191, 255}));
  EXPECT_EQ(img.at(10, 50), (vt::Pixel{191, 191, 191, 255}));
  // The visible curve in its colour; the hidden one nowhere.
  const vt::Pixel curve = img.at(10, 30);
  EXPECT_GT(curve.red, 150);
  EXPECT_LT(curve.green, 120);
  EXPECT_EQ(img.at(10, 80), (vt::Pixel{255, 255, 255, 255}));
}

TEST_F(GraphPaintTest, WithoutAxesTheOriginLinesAreGridLines) {
  graphPaintInputs in = inputs({}, aux(0, 0));
  in.config.ShowAxis = false;
  const vt::Image img = paint(in);
  EXPECT_EQ(img.at(100, 10), (vt::Pixel{242, 242, 242, 255}));
  EXPECT_EQ(img.at(10, 50), (vt::Pixel{242, 242, 242, 255}));
  in.config.ShowGrid = false;
  const vt::Image bare = paint(in);
  EXPECT_EQ(bare.at(100, 10), (vt::Pixel{255, 255, 255, 255}));
  EXPECT_EQ(bare.at(50, 10), (vt::Pixel{255, 255, 255, 255}));
}

TEST_F(GraphPaintTest, FarOriginDrawsOnlyTheVisibleGridAndNoAxis) {
  // 4e9 + 25 pixels right of the centre: grid lines at 25, 75, 125, 175
  // (4e9 is a multiple of 50), the axis far outside.
  const vt::Image img = paint(inputs({}, aux(4e9 + 25, -4e9)));
  for (int x : {25, 75, 125, 175}) EXPECT_EQ(img.at(x, 10).red, 242) << x;
  EXPECT_EQ(img.at(100, 10).red, 255);
  // The horizontal lines at rows 0, 50, 100 (−4e9 is a multiple of 50) are
  // grid lines, no axis.
  EXPECT_EQ(img.at(10, 50).red, 242);
}

TEST_F(GraphPaintTest, LoadingShowsTheTextAndNothingElse) {
  const ExprP f = Expr0(ExprType::Symbol, "f");
  const ExprP g = Expr0(ExprType::Symbol, "g");
  items = {{f, item(kRed)}, {g, item(kRed)}};
  const vt::Image img = paint(inputs({flat(f, 30), flat(g, 0, true)}, aux(0, 0)));
  EXPECT_EQ(img.at(50, 10), (vt::Pixel{255, 255, 255, 255}));
  EXPECT_EQ(img.at(10, 30), (vt::Pixel{255, 255, 255, 255}));
  EXPECT_EQ(img.at(100, 5), (vt::Pixel{255, 255, 255, 255}));
  // Some ink around the centre: the text.
  int dark = 0;
  for (int y = 35; y < 65; ++y)
    for (int x = 50; x < 150; ++x)
      if (img.at(x, y).red < 128) ++dark;
  EXPECT_GT(dark, 20);
}

TEST_F(GraphPaintTest, HugeStoredLineWidthPaintsAsFive) {
  const ExprP f = Expr0(ExprType::Symbol, "f");
  items = {{f, item(kRed)}};
  graphPaintInputs in = inputs({flat(f, 30)}, nullptr);
  in.config.LineWidth = 2000000000;
  const vt::Image img = paint(in);
  EXPECT_LT(img.at(10, 30).green, 120);
  EXPECT_LT(img.at(10, 28).green, 120);
  EXPECT_EQ(img.at(10, 34), (vt::Pixel{255, 255, 255, 255}));
  EXPECT_EQ(img.at(10, 26), (vt::Pixel{255, 255, 255, 255}));
}

TEST_F(GraphPaintTest, InspectionLineAndLabel) {
  auxInfoP a = aux(0, 0);
  auto withVar = std::make_shared<auxInfoT>(*a);
  withVar->variable = Expr0(ExprType::Symbol, "x");
  std::vector<df::Complex> s(W + 1, df::Complex{df::One(), df::Zero});
  withVar->samples = ng::ComplexList::Copy(s);
  withVar->samplesUnit = ng::EmptyUnit();

  graphPaintInputs in = inputs({}, withVar);
  in.config.ShowGrid = false;
  in.config.ShowAxis = false;
  in.inspected = 20;
  vt::Image img = paint(in);
  // Opacity 0.75: alpha 191, black over white 64.
  EXPECT_EQ(img.at(20, 90), (vt::Pixel{64, 64, 64, 255}));
  // A label in the top-right corner.
  int dark = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 120; x < W; ++x)
      if (img.at(x, y).red < 128) ++dark;
  EXPECT_GT(dark, 10);

  // Beyond the samples, or a blank variable: the line only.
  for (auto [col, var] :
       std::vector<std::pair<int, bool>>{{-3, true}, {W + 1, true}, {20, false}}) {
    auto b = std::make_shared<auxInfoT>(*withVar);
    if (!var) b->variable = ExprBlank();
    in = inputs({}, b);
    in.config.ShowGrid = in.config.ShowAxis = false;
    in.inspected = col;
    img = paint(in);
    for (int y = 0; y < 40; ++y)
      for (int x = 150; x < W; ++x) ASSERT_EQ(img.at(x, y).red, 255) << col << " " << x << "," << y;
  }
}

}  // namespace
}  // namespace ui
