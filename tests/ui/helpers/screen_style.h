#pragma once
// The style the window and screen tests paint with: a new document's font
// palette at 20 px, the default colours and the input popup's font.

#include <optional>

#include "qt/glyph_run.h"
#include "ui/typeset/colorpalette.h"
#include "ui/typeset/embedded_fonts.h"
#include "ui/typeset/fontpalette.h"
#include "ui/typeset/style.h"

namespace uitest {

inline ui::Style TestStyle(const qt::Pkg& pkg) {
  ui::Style st;
  st.FontPalette = ui::LoadFontPalette(20, 1, std::nullopt, pkg);
  st.ColorPalette = ui::DefaultColorPalette();
  st.ImeInputFont = qt::CreateRawFont(ui::EmbeddedFontBytes(ui::EmbeddedFont::InputPopup), 24, pkg);
  return st;
}

}  // namespace uitest
