// A real window on an X display (run under xvfb-run): its paint handler
// draws three rectangles and a glyph run, and a screenshot taken with
// ImageMagick's import, read back with libpng, shows them where the window
// is on the screen. The screenshot is kept.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "bridge/testing/loop.h"
#include "bridge/varnel.h"
#include "qt/drawing/drawing_fixture.h"
#include "qt/glyph_run.h"
#include "qt/paint_widget.h"
#include "qt/toolkit.h"
#include "support/png_file.h"
#include "support/temp_folder.h"

namespace {

using drawtest::Rgba;

struct Swatch {
  double x;
  util::ColorRGB color;
};
constexpr Swatch kSwatches[] = {
    {10, {230, 30, 30, 0}}, {80, {30, 200, 30, 0}}, {150, {30, 30, 230, 0}}};
constexpr double kTop = 10, kWidth = 60, kHeight = 40;
constexpr double kRunX = 20, kRunY = 100;

TEST(PaintWindowScreen, HandlerDrawsWhereTheWindowIsOnTheScreen) {
  qt::Init();
  auto [pkg, dispose] = qt::CreatePkg();
  const qt::RawFont font = qt::CreateRawFont(drawtest::dejaVuSans(), 40, pkg);
  const qt::GlyphRun run = qt::CreateGlyphRun("xxx", font, pkg);

  qt::Widget window(qt::Object{QtCreateWindow(nullptr, nullptr, 240, 120, nullptr)});
  qt::pushObjectDeletion(window.ptr, pkg);
  window.Move(100, 150);
  int paints = 0;
  window.OnPaint(pkg, [&](qt::Painter p, double width, double height) {
    ++paints;
    p.Fill(0, 0, width, height, {255, 255, 255, 0});
    auto [s, d] = qt::CreatePkg();
    p.SetStrokeStyle(qt::NoStroke(), s);
    p.SetFillStyle(qt::SolidFill(), s);
    for (const Swatch& w : kSwatches) {
      auto [c, dc] = qt::CreateSubpkg(s);
      p.SetFillColor(w.color, c);
      p.DrawRectangle(w.x, kTop, kWidth, kHeight);
      dc();
    }
    d();
    // Glyphs are drawn with the pen, which the rectangles had switched off.
    auto [t, dt] = qt::CreatePkg();
    p.SetStrokeColor({0, 0, 0, 0}, t);
    p.DrawGlyphRun(kRunX, kRunY, run);
    dt();
  });
  window.Show();
  ASSERT_TRUE(varnel_testing::runLoopUntil([&] { return paints > 0; }));
  varnel_testing::runLoopFor(200);  // until the server shows what was painted

  const std::string path = SCREENSHOT_DIR "/paint_window.png";
  ASSERT_EQ(std::system(("import -window root " + path).c_str()), 0);
  const std::optional<drawtest::PngFile> shot = drawtest::readPng(path);
  ASSERT_TRUE(shot.has_value());
  const qt::Point origin = window.MapToGlobal(0, 0);
  auto at = [&](double x, double y) {
    return shot->pixels.at(static_cast<int>(origin.x + x), static_cast<int>(origin.y + y));
  };
  for (const Swatch& w : kSwatches) {
    EXPECT_EQ(at(w.x + kWidth / 2, kTop + kHeight / 2),
              (Rgba{w.color.R, w.color.G, w.color.B, 255}));
    EXPECT_EQ(at(w.x + kWidth + 3, kTop + kHeight / 2), (Rgba{255, 255, 255, 255}));
  }
  // The run's ink: dark pixels within its box, none around it.
  const qt::Rect box = run.BoundingRect();
  int dark = 0;
  for (int y = 0; y < static_cast<int>(box.height); ++y) {
    for (int x = 0; x < static_cast<int>(box.width); ++x) {
      dark += at(kRunX + box.x + x, kRunY + box.y + y).r < 100;
    }
  }
  EXPECT_GT(dark, box.width * box.height / 10);
  EXPECT_EQ(at(kRunX + box.x + box.width + 4, kRunY - 5), (Rgba{255, 255, 255, 255}));

  dispose();
  varnel_testing::flushDeferredDeletions();
  qt::Dispose();
}

}  // namespace
