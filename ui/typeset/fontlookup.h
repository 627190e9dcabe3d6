#pragma once
// Ink rectangles for the layout, measured once per palette: by (font, size,
// text) in the embedded fonts (glyph runs) and by (font description, text) in
// native fonts (the toolkit's text metrics). Measuring a glyph node asks for
// " ", "  " and the text with a blank on either side, so most requests repeat.
// Each palette has its own cache (shared by its copies); a new palette
// measures everything again. GUI thread only.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "qt/font.h"
#include "qt/glyph_run.h"
#include "qt/rect.h"

namespace ui {

// How a rectangle is measured when it is not cached: through the toolkit.
// A test may wrap it to count the calls.
struct InkMeasurer {
  // The union of the glyphs' boxes of the text's run, relative to its origin.
  std::function<qt::Rect(qt::RawFont font, std::string_view text)> glyphRun;
  // The toolkit's bounding rectangle of the text, whole pixels.
  std::function<qt::Rect(const qt::Font& font, std::string_view text)> nativeText;
};
InkMeasurer ToolkitInkMeasurer();

class InkCache {
 public:
  explicit InkCache(InkMeasurer measurer) : measurer_(std::move(measurer)) {}

  // `key` names the raw font among the palette's (font name and size).
  qt::Rect Glyphs(int key, qt::RawFont font, std::string_view text);
  qt::Rect Native(const qt::Font& font, std::string_view text);

 private:
  struct textHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  using textMap = std::unordered_map<std::string, qt::Rect, textHash, std::equal_to<>>;

  // Distinct texts are few (names, operators, digits); a palette kept for a
  // long session of changing results is bounded all the same.
  static constexpr std::size_t kLimit = 1 << 16;

  // Counts the entry about to be added; past the limit everything goes.
  void makeRoom();

  InkMeasurer measurer_;
  std::unordered_map<int, textMap> glyphs_;
  std::unordered_map<std::string, textMap> native_;  // by font description
  std::size_t size_ = 0;
};

}  // namespace ui
