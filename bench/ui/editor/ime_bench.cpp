// One keystroke into the input popup, everything it recomputes before the
// next paint: the parse, the name and unit checks, the preview's conversion
// and layout, the spoken text (with no screen reader: nothing) and the size.
// A typical 60-byte formula, and adversarial 100-byte buffers.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "qt/glyph_run.h"
#include "qt/pkg.h"
#include "qt/toolkit.h"
#include "ui/editor/ime.h"
#include "ui/typeset/embedded_fonts.h"
#include "ui/typeset/fontpalette.h"

namespace {

struct popup {
  popup() {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    qt::Init();
    ui::Style st;
    st.FontPalette = ui::LoadFontPalette(20, 1, std::nullopt, scope.pkg);
    st.ColorPalette = ui::DefaultColorPalette();
    st.ImeInputFont =
        qt::CreateRawFont(ui::EmbeddedFontBytes(ui::EmbeddedFont::InputPopup), 24, scope.pkg);
    const qt::State<ui::Style> style = qt::UseState<ui::Style>(st, {}, scope.pkg);
    ime = ui::CreateIME(0, nullptr, nullptr, nullptr, style, {}, scope.pkg);
  }

  qt::CreatedPkg scope = qt::CreatePkg();
  ui::IMEP ime;
};

popup& sharedPopup() {
  static popup* p = new popup;  // the toolkit stays up for the whole run
  return *p;
}

// Each iteration is one key: the last character typed, then taken back.
void keystrokes(benchmark::State& state, const std::string& text) {
  const ui::IMEP& ime = sharedPopup().ime;
  const std::string shorter = text.substr(0, text.size() - 1);
  bool full = false;
  for (auto _ : state) {
    full = !full;
    ime->buffer.Set(full ? text : shorter);
    benchmark::DoNotOptimize(ime->preview.peekValue());
  }
  state.counters["bytes"] = static_cast<double>(text.size());
  ime->buffer.Set(text);
  state.counters["parsed"] = ime->result.peekValue().n;
}

void BM_ImeKeystroke(benchmark::State& state) {
  keystrokes(state, "F = G m_1 m_2/r^2 + 1/2 m v^2 - sin(omega t) a_0 + x^3/b_123");
}
BENCHMARK(BM_ImeKeystroke)->Unit(benchmark::kMillisecond);

// The unit repeated, then the end and digits up to the full 100 bytes.
std::string repeated(const std::string& unit, const std::string& end) {
  std::string s;
  while (s.size() + unit.size() + end.size() <= ui::kImeMaxBytes) s += unit;
  s += end;
  s.resize(ui::kImeMaxBytes, '1');
  return s;
}

// 0 «d(d(d(…», 1 nested bars «|||…», 2 «((((…», 3 «x^x^x…».
void BM_ImeKeystrokeWorst(benchmark::State& state) {
  const std::string texts[] = {repeated("d(", "x"), repeated("|", "x"), repeated("(", "x"),
                               repeated("x^", "x")};
  keystrokes(state, texts[state.range(0)]);
}
BENCHMARK(BM_ImeKeystrokeWorst)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

}  // namespace
