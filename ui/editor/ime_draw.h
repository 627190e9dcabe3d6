#pragma once
// The input popup's look: its option panel, shared by the popups, its size
// and its painting. Internal to the popup (ime.cpp).

#include <array>
#include <memory>
#include <string>

#include "qt/extent.h"
#include "qt/painter.h"
#include "qt/pkg.h"
#include "ui/editor/ime.h"
#include "ui/typeset/fontpalette.h"

namespace ui {

// The three parsing options in their order: Ctrl+1 (bigDiv), Ctrl+2
// (preferSubscript), Ctrl+3 (matrixLock).
inline constexpr int kImeOptionCount = 3;
bool imeOptionApplies(int option, InputMethod method);
bool imeOptionOn(const inputOptions& options, int option);
inputOptions imeOptionFlipped(inputOptions options, int option);

// One option's key and its two examples, laid out with the panel's palette.
struct imeOption {
  NodeP key, off, on;
  double maxWidth = 0;
  double totalHeight = 0;
};

struct imeOptionPanel {
  std::array<imeOption, kImeOptionCount> options;
  FontPalette palette;  // size 20, spacing 1, whatever the style
  double width = 0;     // all three options, also those a method does not show
  double height = 0;
  double rowKey = 0, rowOff = 0, rowOn = 0;
};

// Its fonts live in the scope. An example that does not parse stops the
// program.
imeOptionPanel loadImeOptionPanel(const qt::Pkg& pkg);
// One panel shared by every popup alive: it depends on nothing of the
// popup's, and loading its fonts costs more than the rest of a popup. It
// goes, fonts and all, with the last popup that holds it. GUI thread only.
std::shared_ptr<const imeOptionPanel> sharedImeOptionPanel();

// The typed text's ink width and the line height (of a fixed sample, so
// that it does not depend on what was typed).
struct imeTextSize {
  double width = 0;
  double height = 0;
  friend bool operator==(const imeTextSize&, const imeTextSize&) = default;
};
imeTextSize measureImeText(const std::string& text, const Style& style);

qt::Extent imeSize(const Style& style, const imeTextSize& text, const Node& preview,
                   const Node& message, const imeOptionPanel& panel);

// What one paint reads.
struct imeFrame {
  InputMethod method = 0;
  const Style* style = nullptr;
  const std::string* buffer = nullptr;
  const inputResult* result = nullptr;
  const inputOptions* options = nullptr;
  const imeTextSize* text = nullptr;
  const Node* preview = nullptr;
  const Node* message = nullptr;
  const imeOptionPanel* panel = nullptr;
};
void paintIme(const imeFrame& f, qt::Painter painter, double width, double height);

}  // namespace ui
