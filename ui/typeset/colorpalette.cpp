/*
 * Holds the default colours as a compile-time HSLuv table and converts them to RGB when a palette
 * is asked for. DefaultColorPalette returns a fresh map by value, so a caller can change its copy
 * without affecting later ones.
 */
#include "ui/typeset/colorpalette.h"

namespace ui {

namespace {

// One row of the table. For example, {122, 518, 518, 0} is hue 12.2 degrees with saturation and
// lightness of 51.8 percent; a row with saturation 0 is a grey, whatever its hue.
struct defaultColor {
  ColorKey key;
  util::Color hsl;  // hue in tenths of a degree, saturation and lightness per mille
};

// Every one opaque.
constexpr defaultColor kDefaults[] = {
    {ColorKey::Background, {0, 0, 997, 0}},
    {ColorKey::ResultArrow, {0, 0, 345, 0}},
    {ColorKey::ErrorTitle, {122, 518, 518, 0}},
    {ColorKey::ErrorText, {0, 0, 361, 0}},
    {ColorKey::ErrorFormula, {0, 0, 212, 0}},
    {ColorKey::NoteTitle, {2659, 711, 424, 0}},
    {ColorKey::NoteText, {0, 0, 361, 0}},
    {ColorKey::NoteFormula, {0, 0, 212, 0}},
    {ColorKey::FixTitle, {635, 950, 575, 0}},
    {ColorKey::FixText, {950, 850, 361, 0}},
    {ColorKey::FixFormula, {950, 850, 212, 0}},
    {ColorKey::Ditto, {0, 0, 583, 0}},
    {ColorKey::SecondaryText, {0, 0, 336, 0}},
    {ColorKey::FailedResult, {0, 0, 583, 0}},
    {ColorKey::FunctionNamedVariable, {122, 767, 462, 0}},
    {ColorKey::UnknownUnit, {122, 767, 462, 0}},
    {ColorKey::ImeBackground, {0, 0, 997, 0}},
    {ColorKey::ImeBorder, {0, 0, 842, 0}},
    {ColorKey::ImeText1, {122, 767, 462, 0}},
    {ColorKey::ImeText2, {194, 854, 565, 0}},
    {ColorKey::ImeOptionMark1, {0, 0, 137, 0}},
    {ColorKey::ImeOptionMark2, {0, 0, 137, 0}},
    {ColorKey::ImeOptionMark3, {0, 0, 681, 0}},
    {ColorKey::PositionCaret, {51, 834, 517, 0}},
    {ColorKey::AnchorCaret, {2697, 886, 381, 0}},
    {ColorKey::CursorBackground, {543, 616, 953, 0}},
    {ColorKey::AnchorOutline, {2659, 898, 821, 0}},
    {ColorKey::Selection, {796, 984, 882, 0}},
    {ColorKey::Placeholder, {122, 935, 586, 0}},
    {ColorKey::HighlightOutline, {122, 767, 462, 0}},
    {ColorKey::PressOutline, {0, 0, 885, 0}},
    {ColorKey::ListHeader, {0, 0, 840, 0}},
    {ColorKey::ListSelectedRow, {2354, 422, 910, 0}},
    {ColorKey::Link, {2560, 870, 500, 0}},
};

}  // namespace

ColorPalette DefaultColorPalette() {
  ColorPalette p;
  p.reserve(std::size(kDefaults));
  // Each key occurs once in the table. That matters because emplace keeps the first entry, so a
  // repeated key would be dropped silently. ColorKey::None has no row, and looking it up finds
  // nothing.
  for (const defaultColor& d : kDefaults) p.emplace(d.key, d.hsl.Rgb());
  return p;
}

}  // namespace ui
