#pragma once
// The colour keys: every colour of typeset content, of the editor's marks and
// of editor-like backgrounds is named by one of these keys and looked up in
// the style's palette. Builders and messages only ever name keys, so they
// need no palette and can run off the GUI thread.

#include <cstdint>
#include <unordered_map>

#include "util/color.h"

namespace ui {

enum class ColorKey : std::int16_t {
  None = 0,         // no colour of its own: the colour in force stays
  Background = 1,   // editors, fields and node views
  ResultArrow = 2,  // the ▷ before a worksheet result
  ErrorTitle = 3,
  ErrorText = 4,
  ErrorFormula = 5,
  NoteTitle = 6,
  NoteText = 7,
  NoteFormula = 8,
  FixTitle = 9,
  FixText = 10,
  FixFormula = 11,
  Ditto = 12,                  // the 〃 of a result that repeats its input
  SecondaryText = 13,          // "N/A" and the like
  FailedResult = 14,           // the question mark of a failed result
  FunctionNamedVariable = 15,  // a variable named like a function, struck out
  UnknownUnit = 16,            // a unit name missing from the unit table, struck out
  ImeBackground = 17,
  ImeBorder = 18,
  ImeText1 = 19,  // the two colours of the input popup's typed-text line
  ImeText2 = 20,
  ImeOptionMark1 = 21,  // the three kinds of marked option of the popup's list
  ImeOptionMark2 = 22,
  ImeOptionMark3 = 23,
  PositionCaret = 24,
  AnchorCaret = 25,
  CursorBackground = 26,  // behind the expression under the cursor
  AnchorOutline = 27,
  Selection = 28,
  Placeholder = 29,       // the question mark of a blank
  HighlightOutline = 30,  // dashed outline of a part an error names
  PressOutline = 31,      // the node under a pending mouse press
  ListHeader = 32,
  ListSelectedRow = 33,
  Link = 34,  // link text in messages
};

// The 8-bit colour of each key of a style; a key it lacks is no error (the
// background painters skip it).
using ColorPalette = std::unordered_map<ColorKey, util::ColorRGB>;

// The 34 default colours, kept in HSLuv so that related colours share hue
// and lightness steps, converted once per call.
ColorPalette DefaultColorPalette();

}  // namespace ui
