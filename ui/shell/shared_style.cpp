/*
 * Builds the display style from the preferences. The editor's sizes and spacing are first brought
 * into range in a copy, and both the font palette and the input font are made from that copy, so
 * the settings themselves keep what the user entered.
 */
#include "ui/shell/shared_style.h"

#include <algorithm>

#include "qt/glyph_run.h"
#include "ui/typeset/colorpalette.h"
#include "ui/typeset/embedded_fonts.h"
#include "ui/typeset/fontpalette.h"

namespace ui {

namespace {

bool swapBrackets(const BracketsSetting& brackets) {
  if (brackets.V == "japanese") return true;
  if (brackets.V == "international") return false;
  return missingValue(brackets, false);
}

}  // namespace

EditorSettings StyleEditorSettings(const EditorSettings& editor) {
  EditorSettings out = editor;
  out.MathSize = std::clamp(editor.MathSize, kMinEditorFontSize, kMaxEditorFontSize);
  out.InputSize = std::clamp(editor.InputSize, kMinEditorFontSize, kMaxEditorFontSize);
  // Not std::clamp, which would hand a NaN through: every comparison with NaN is false, so here it
  // ends up as the smallest spacing, as does anything below the minimum.
  out.MathSpacing = editor.MathSpacing >= kMinMathSpacing
                        ? std::min(editor.MathSpacing, kMaxMathSpacing)
                        : kMinMathSpacing;
  return out;
}

Style LoadSharedStyle(const Settings& settings, const qt::Pkg& pkg) {
  const EditorSettings editor = StyleEditorSettings(settings.Editor);
  Style style;
  style.FontPalette =
      LoadFontPalette(editor.MathSize, editor.MathSpacing, editor.MsgFont.TryLoad(), pkg);
  style.ColorPalette = DefaultColorPalette();
  // Every input popup measures and draws its typed text with this font.
  style.ImeInputFont =
      qt::CreateRawFont(EmbeddedFontBytes(EmbeddedFont::InputPopup), editor.InputSize, pkg);
  style.SwapEnclosureBracketBrace = swapBrackets(editor.Brackets);
  return style;
}

}  // namespace ui
