// Pictures of expressions as SVG and PNG files, saved through the real save
// dialog driven as a user would, into a home folder of the test's own.

#include "ui/typeset/expr_export_img.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "bridge/testing/dialogs.h"
#include "bridge/testing/loop.h"
#include "bridge/varnel.h"
#include "qt/image_output.h"
#include "qt/object.h"
#include "qt/svg_renderer.h"
#include "support/temp_home.h"
#include "ui/shell/shell_testing.h"
#include "ui/typeset/fontpalette.h"
#include "ui/typeset/layout.h"
#include "ui/typeset/typeset_fixture.h"
#include "ui/typeset/typesetting1.h"
#include "ui/typeset/typesetting3.h"

namespace {

namespace fs = std::filesystem;
namespace vt = varnel_testing;

struct Size {
  int width = 0, height = 0;
  friend bool operator==(const Size&, const Size&) = default;
};

Size pngSize(const std::string& bytes) {
  const std::optional<drawtest::PngFile> png = drawtest::decodePng(bytes);
  EXPECT_TRUE(png.has_value());
  return png ? Size{png->pixels.width, png->pixels.height} : Size{};
}

drawtest::Pixels decoded(const std::string& png) {
  const std::optional<drawtest::PngFile> file = drawtest::decodePng(png);
  EXPECT_TRUE(file.has_value());
  return file ? file->pixels : drawtest::Pixels{};
}

constexpr drawtest::Rgba kClear{0, 0, 0, 0};

// The pixels with ink, all of them inside the 10-pixel margin but for the
// one pixel a glyph may reach past its box.
int inkInside(const drawtest::Pixels& p) {
  int ink = 0;
  for (int y = 0; y < p.height; ++y) {
    for (int x = 0; x < p.width; ++x) {
      const bool margin = x < 9 || y < 9 || x >= p.width - 9 || y >= p.height - 9;
      if (margin) {
        EXPECT_EQ(p.at(x, y), kClear) << x << "," << y;
        if (p.at(x, y) != kClear) return -1;
      } else {
        ink += p.at(x, y).a > 0;
      }
    }
  }
  return ink;
}

// The view box of the generator's document: "0 0 W H".
Size svgViewBox(const std::string& bytes) {
  std::smatch m;
  const std::regex viewBox(R"re(viewBox="0 0 ([0-9]+) ([0-9]+)")re");
  EXPECT_TRUE(std::regex_search(bytes, m, viewBox)) << bytes.substr(0, 400);
  return m.empty() ? Size{} : Size{std::stoi(m[1]), std::stoi(m[2])};
}

std::string readImageBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ExportImage : public uitest::TypesetTest {
 protected:
  util::Result<std::string> exportAs(const ui::ExprP& e, const ui::PaintFunction& paint) const {
    util::Result<std::string> r = ui::ExportImage(e, style, paint);
    EXPECT_EQ(r.err, nullptr) << (r.err ? r.err->Error() : "");
    return r;
  }
};

TEST_F(ExportImage, SvgAndPngOfOneExpressionHaveOneSize) {
  const ui::ExprP e = parse("(+ (/ (sin : x) (# y i 2)) (~ 3 (+ a b)))");
  const ui::NodeP laid = laidOut("(+ (/ (sin : x) (# y i 2)) (~ 3 (+ a b)))");
  const Size expected{static_cast<int>(std::ceil(laid->width)) + 20,
                      static_cast<int>(std::ceil(laid->height)) + 20};

  const std::string png = exportAs(e, qt::PaintPNG).value;
  const std::string svg = exportAs(e, qt::PaintSVG).value;
  EXPECT_EQ(pngSize(png), expected);
  EXPECT_EQ(svgViewBox(svg), expected);
  // The expression at (10, 10) in black, as the typesetting tests draw it.
  EXPECT_EQ(decoded(png).rgba, picture(laid).rgba);

  // The toolkit's own SVG renderer reads the document: drawn onto an image
  // of its view box, it shows ink where the PNG does, inside the margin.
  const qt::SvgRenderer renderer = qt::CreateSvgRenderer(svg, created.pkg);
  const util::Result<std::string> drawn =
      qt::PaintPNG(expected.width, expected.height, [&](qt::Painter painter) {
        painter.DrawSvgGlyph(0, 0, expected.width, expected.height, renderer);
      });
  ASSERT_EQ(drawn.err, nullptr);
  const int svgInk = inkInside(decoded(drawn.value));
  const int pngInk = inkInside(decoded(png));
  EXPECT_GT(svgInk, 100);
  EXPECT_NEAR(svgInk, pngInk, pngInk / 4);
}

TEST_F(ExportImage, NothingToShowIsTheBareMargin) {
  EXPECT_EQ(pngSize(exportAs(nullptr, qt::PaintPNG).value), (Size{20, 20}));
  EXPECT_EQ(svgViewBox(exportAs(nullptr, qt::PaintSVG).value), (Size{20, 20}));
  ui::NodeP empty = ui::EmptyN();
  EXPECT_EQ(pngSize(ui::exportNode(*empty, style, qt::PaintPNG).value), (Size{20, 20}));
}

TEST_F(ExportImage, PngIsTransparentWithInkInsideTheMargin) {
  const drawtest::Pixels p =
      decoded(exportAs(parse("(int 0 'inf x (# e : (- x)))"), qt::PaintPNG).value);
  EXPECT_GT(inkInside(p), 100);
  EXPECT_EQ(p.at(p.width / 2, 10), kClear);  // the background between glyphs stays clear
}

// --- Saving through the dialog.

class SaveImage : public ExportImage {
 protected:
  void TearDown() override {
    EXPECT_EQ(vt::activeModalWidget(), nullptr) << "a dialog was left open";
  }
  static void* Shown() {
    void* dialog = vt::waitForModalWidget();
    EXPECT_NE(dialog, nullptr);
    return dialog;
  }
  static void Settle() {
    vt::processPendingEvents();
    vt::flushDeferredDeletions();
  }
  // Types the name into the save dialog the export opened and accepts it.
  static void Answer(const std::string& name) {
    ASSERT_TRUE(vt::enterFileName(Shown(), name));
    Settle();
  }
  // The same for a file that exists: the dialog asks in a box of its own,
  // inside the press of its button, whether to replace it; the user says yes.
  static void AnswerReplacing(const std::string& name) {
    void* dialog = Shown();
    bool confirmed = false;
    vt::callLater(50, [dialog, &confirmed] {
      void* confirm = vt::activeModalWidget();
      if (confirm && confirm != dialog)
        confirmed = vt::pressMessageBoxButton(confirm, QtMsgBox_Yes);
    });
    ASSERT_TRUE(vt::enterFileName(dialog, name));
    Settle();
    EXPECT_TRUE(confirmed);
  }
  // The error box shown now: its title, its text and its one OK button,
  // which the test then presses.
  static std::string ErrorBoxText() {
    void* box = Shown();
    if (!box) return "";
    const qt::Object b{box};
    EXPECT_EQ(b.getPropString("windowTitle"), "エラー");
    EXPECT_EQ(b.getPropInt("icon"), QtMsgBox_Critical);
    // The bridge's hidden Cancel only takes Escape.
    EXPECT_EQ(vt::messageBoxButtons(box),
              (std::vector<vt::BoxButton>{{QtMsgBox_OK, true}, {QtMsgBox_Cancel, false}}));
    EXPECT_NE(vt::defaultButton(box), nullptr);
    const std::string text = b.getPropString("text");
    EXPECT_TRUE(vt::pressMessageBoxButton(box, QtMsgBox_OK));
    Settle();
    return text;
  }
  // The files of the home folder, those the toolkit keeps in ~/.config aside.
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const fs::directory_entry& f : fs::recursive_directory_iterator(home.path())) {
      const std::string rel = fs::relative(f.path(), home.path()).string();
      if (!rel.starts_with(".config")) names.push_back(rel);
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  const TempHome home;
  const ui::ExprP e = parse("(= y (+ (# x : 2) 1))");
};

TEST_F(SaveImage, WritesThePictureWhereTheDialogSays) {
  const mode_t old = umask(027);
  ui::SaveImage(e, style, "PNG", "png", qt::PaintPNG);
  Answer("式.png");
  umask(old);
  const std::string path = home.path() + "/式.png";
  const std::string png = readImageBytes(path);
  EXPECT_EQ(png, exportAs(e, qt::PaintPNG).value);
  const ui::NodeP laid = laidOut("(= y (+ (# x : 2) 1))");
  const Size expected{static_cast<int>(std::ceil(laid->width)) + 20,
                      static_cast<int>(std::ceil(laid->height)) + 20};
  EXPECT_EQ(pngSize(png), expected);
  struct stat st {};
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);

  // The one filter's extension comes from the dialog; the export writes the
  // path it returns.
  ui::SaveImage(e, style, "SVG", "svg", qt::PaintSVG);
  Answer("pic");
  const std::string svg = readImageBytes(home.path() + "/pic.svg");
  EXPECT_EQ(svg, exportAs(e, qt::PaintSVG).value);
  EXPECT_EQ(svgViewBox(svg), expected);
  EXPECT_EQ(Files(), (std::vector<std::string>{"pic.svg", "式.png"}));
}

TEST_F(SaveImage, ReplacesAnExistingFileWhole) {
  const std::string path = home.path() + "/old.png";
  std::ofstream(path, std::ios::binary) << std::string(1 << 20, 'x');
  ui::SaveImage(e, style, "PNG", "png", qt::PaintPNG);
  AnswerReplacing("old.png");
  EXPECT_EQ(readImageBytes(path), exportAs(e, qt::PaintPNG).value);
}

// The picture is the one of the moment of the command: new settings while
// the dialog is open end the fonts of the old style, which it never uses.
TEST_F(SaveImage, OutlivesTheStyleItWasDrawnWith) {
  auto [pkg, dispose] = qt::CreateSubpkg(created.pkg);
  ui::Style old = style;
  old.FontPalette = ui::LoadFontPalette(30, 1, std::nullopt, pkg);
  const std::string expected = ui::ExportImage(e, old, qt::PaintPNG).value;
  ui::SaveImage(e, old, "PNG", "png", qt::PaintPNG);
  dispose();
  Answer("then.png");
  EXPECT_EQ(readImageBytes(home.path() + "/then.png"), expected);
}

TEST_F(SaveImage, CancellingWritesNothing) {
  ui::SaveImage(e, style, "PNG", "png", qt::PaintPNG);
  vt::rejectDialog(Shown());
  Settle();
  EXPECT_EQ(vt::activeModalWidget(), nullptr);
  EXPECT_TRUE(Files().empty());
}

TEST_F(SaveImage, AFolderThatDoesNotExistShowsTheSystemsText) {
  const std::string path = home.path() + "/missing/out.png";
  ui::SaveImage(e, style, "PNG", "png", qt::PaintPNG);
  Answer(path);
  EXPECT_EQ(ErrorBoxText(), "open " + path + ": No such file or directory");
  EXPECT_TRUE(Files().empty());
}

TEST_F(SaveImage, AFailedDrawingIsShownBeforeTheFileIsTouched) {
  const ui::PaintFunction failing = [](int, int, const qt::DrawFunction&) {
    return util::Result<std::string>{"", util::MakeError("PNG画像を書き出せませんでした")};
  };
  const std::string path = home.path() + "/keep.png";
  std::ofstream(path, std::ios::binary) << "kept";
  ui::SaveImage(e, style, "PNG", "png", failing);
  AnswerReplacing("keep.png");
  EXPECT_EQ(ErrorBoxText(), "PNG画像を書き出せませんでした");
  EXPECT_EQ(readImageBytes(path), "kept");
}

TEST(WriteImageFile, FailedWritesAndClosesAreErrors) {
  shelltest::TempFolder folder;
  const std::string path = folder / "out.png";
  {
    shelltest::FailingCalls calls(util::SysCall::Write, 1, ENOSPC);
    util::Err err = ui::WriteImageFile(path, "bytes", calls);
    ASSERT_NE(err, nullptr);
    EXPECT_EQ(err->Error(), "write " + path + ": No space left on device");
  }
  {
    shelltest::FailingCalls calls(util::SysCall::Close, 1, EIO);
    util::Err err = ui::WriteImageFile(path, "bytes", calls);
    ASSERT_NE(err, nullptr);
    EXPECT_EQ(err->Error(), "close " + path + ": Input/output error");
  }
  EXPECT_EQ(ui::WriteImageFile(path, "bytes"), nullptr);
  EXPECT_EQ(readImageBytes(path), "bytes");
  EXPECT_NE(ui::WriteImageFile(std::string("a\0b", 3), "bytes"), nullptr);
}

}  // namespace
