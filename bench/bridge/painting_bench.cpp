// Painting as the typesetter does it for every line it draws: SVG glyphs
// (stretched brackets) in black and in colour, glyph runs, and text
// measurement.

#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>

#include "bridge/varnel.h"
#include "toolkit.h"

namespace {

// The path's own fill is black, so the black benchmark asks for the colour the glyph already has
// and the coloured one for a different colour.
const std::string kBracket =
    "<svg xmlns='http://www.w3.org/2000/svg' width='12' height='24' viewBox='0 0 12 24'>"
    "<path d='M10 1 C2 6 2 18 10 23 L11 22 C4 17 4 7 11 2 Z' fill='#000'/></svg>";

// Reads the file on the first call and keeps the bytes until the program ends, so the returned
// reference and its data() stay valid. A file that cannot be opened gives an empty string and no
// error here.
const std::string& FontBytes() {
  static const std::string bytes = [] {
    std::ifstream in("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }();
  return bytes;
}

// The text is 40 ASCII characters, hence also 40 bytes. Each call makes a new handle, which the
// caller must delete.
_QtString* Text40() {
  static const std::string text = "The quick brown fox jumps over a lazy do";
  return QtNewStringUTF8(text.data(), static_cast<int>(text.size()));
}

// An image with a painter, for the duration of one benchmark.
struct Surface {
  Surface(int w, int h)
      : image(QtCreateImage(w, h)), painter(QtCreatePainter(QtPaintDeviceFromImage(image))) {}
  // The painter goes first because it paints on the image, which must outlive it.
  ~Surface() {
    QtDeletePainter(painter);
    QtDeleteImage(image);
  }
  // Must stay declared before painter: members are initialised in order of declaration, and the
  // painter's initialiser reads image.
  _QtImage* image;
  _QtPainter* painter;
};

// Renderer, surface and colour are set up before the loop, so only drawing is timed. The target
// rectangle has the 12 by 24 size of the view box and covers x 8 to 20 and y 8 to 32, well inside
// the 64 by 64 image.
void DrawSvg(benchmark::State& state, int red, int green, int blue) {
  bridgebench::StartToolkit();
  _QtSvgRenderer* r = QtCreateSvgRenderer(kBracket.data(), static_cast<int>(kBracket.size()));
  Surface s(64, 64);
  QtPainterSetStrokeColor(s.painter, red, green, blue, 255);
  for (auto _ : state) QtPainterDrawSvg(s.painter, 8, 8, 12, 24, r);
  QtDeleteSvgRenderer(r);
}

void BM_PainterDrawSvgBlack(benchmark::State& state) {
  DrawSvg(state, 0, 0, 0);
}
BENCHMARK(BM_PainterDrawSvgBlack);

void BM_PainterDrawSvgColoured(benchmark::State& state) {
  DrawSvg(state, 0, 90, 200);
}
BENCHMARK(BM_PainterDrawSvgColoured);

void BM_CreateGlyphRun(benchmark::State& state) {
  bridgebench::StartToolkit();
  _QtRawFont* font = QtCreateRawFont(FontBytes().data(), static_cast<int>(FontBytes().size()), 20);
  _QtString* text = Text40();
  // Making and deleting a run are timed together; the text and the font are reused.
  for (auto _ : state) QtDeleteGlyphRun(QtCreateGlyphRun(text, font));
  QtDeleteString(text);
  QtDeleteRawFont(font);
}
BENCHMARK(BM_CreateGlyphRun);

void BM_PainterDrawGlyphRun(benchmark::State& state) {
  bridgebench::StartToolkit();
  _QtRawFont* font = QtCreateRawFont(FontBytes().data(), static_cast<int>(FontBytes().size()), 20);
  _QtString* text = Text40();
  _QtGlyphRun* run = QtCreateGlyphRun(text, font);
  Surface s(500, 40);
  for (auto _ : state) QtPainterDrawGlyphRun(s.painter, 5, 30, run);
  QtDeleteGlyphRun(run);
  QtDeleteString(text);
  QtDeleteRawFont(font);
}
BENCHMARK(BM_PainterDrawGlyphRun);

void BM_GetTextBoundingRect(benchmark::State& state) {
  bridgebench::StartToolkit();
  _QtString* text = Text40();
  _QtString* family = QtNewStringUTF8("DejaVu Sans", -1);
  double x, y, w, h;
  for (auto _ : state) {
    QtGetTextBoundingRect(text, family, 12, 0, 400, &x, &y, &w, &h);
    benchmark::DoNotOptimize(w);
  }
  QtDeleteString(family);
  QtDeleteString(text);
}
BENCHMARK(BM_GetTextBoundingRect);

}  // namespace
