/*
 * Measures ink rectangles on first request and answers repeats from two maps, one per kind of
 * font. Both share one entry count, and passing the limit empties both.
 */
#include "ui/typeset/fontlookup.h"

#include "qt/pkg.h"
#include "qt/text_services.h"

namespace ui {

InkMeasurer ToolkitInkMeasurer() {
  return InkMeasurer{
      [](qt::RawFont font, std::string_view text) {
        qt::TempPkg tmp;
        return qt::CreateGlyphRun(text, font, tmp).BoundingRect();
      },
      [](const qt::Font& font, std::string_view text) { return qt::TextBoundingRect(text, font); },
  };
}

namespace {

// The pointer holds only until the entry is cleared, so callers copy the rectangle at once.
template <class Maps, class Key>
const qt::Rect* cached(const Maps& maps, const Key& key, std::string_view text) {
  const auto m = maps.find(key);
  if (m == maps.end()) return nullptr;
  const auto it = m->second.find(text);
  return it == m->second.end() ? nullptr : &it->second;
}

}  // namespace

qt::Rect InkCache::Glyphs(int key, qt::RawFont font, std::string_view text) {
  if (const qt::Rect* r = cached(glyphs_, key, text)) return *r;
  const qt::Rect r = measurer_.glyphRun(font, text);
  makeRoom();
  glyphs_[key].emplace(std::string(text), r);
  return r;
}

qt::Rect InkCache::Native(const qt::Font& font, std::string_view text) {
  std::string key = font.Family;
  // The zero byte keeps the numbers apart: without it, size 1 with style 12 would read as size 11
  // with style 2.
  for (int v : {font.Size, font.Style, font.Weight}) key += '\0' + std::to_string(v);
  if (const qt::Rect* r = cached(native_, key, text)) return *r;
  const qt::Rect r = measurer_.nativeText(font, text);
  makeRoom();
  native_[key].emplace(std::string(text), r);
  return r;
}

void InkCache::makeRoom() {
  if (++size_ <= kLimit) return;
  glyphs_.clear();
  native_.clear();
  // The entry its caller adds next is already counted.
  size_ = 1;
}

}  // namespace ui
