/*
 * Turns an enum value into a resource name by its position in a local table, then scans the
 * embedded list for that name and returns a view of the bytes without copying them. A value beyond
 * the table, or a name absent from the list, stops the program.
 */
#include "ui/typeset/embedded_fonts.h"

#include <span>
#include <utility>

#include "util/panic.h"

namespace ui {

// Declared outside the unnamed namespace: inside it they would have internal linkage and name
// other functions.
std::span<const std::pair<std::string_view, std::string_view>> embeddedFonts();
std::span<const std::pair<std::string_view, std::string_view>> embeddedGlyphs();

namespace {

std::string_view find(std::span<const std::pair<std::string_view, std::string_view>> files,
                      std::string_view name) {
  for (const auto& [key, bytes] : files) {
    if (key == name) return bytes;
  }
  util::Panic("");  // the build embeds every one
}

}  // namespace

std::string_view EmbeddedFontBytes(EmbeddedFont font) {
  // Must follow the enumerators' order: SymbolicItalic is 3 and picks "symbolic-italic".
  static constexpr std::string_view kNames[] = {
      "numeric",    "symbolic", "symbolic-bold", "symbolic-italic", "symbolic-bold-italic",
      "input-popup"};
  const auto i = static_cast<std::size_t>(font);
  if (i >= std::size(kNames)) util::Panic("");
  return find(embeddedFonts(), kNames[i]);
}

std::string_view ExtensionGlyphSvg(ExtensionGlyph glyph) {
  static constexpr std::string_view kNames[] = {"Radical", "Brace_L",     "Brace_R",    "Paren_L",
                                                "Paren_R", "Paren_Big_L", "Paren_Big_R"};
  const auto i = static_cast<std::size_t>(glyph);
  if (i >= std::size(kNames)) util::Panic("");
  return find(embeddedGlyphs(), kNames[i]);
}

}  // namespace ui
