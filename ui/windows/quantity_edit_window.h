#pragma once
// The quantity edit popup: clicking a quantity in an editor opens it just
// above the quantity, showing the number as a significand and a power of
// ten, with a slider for the significand, ÷10 and ×10 buttons and the unit
// in a unit field. Every change is applied at once: the popup hands the
// previous and the new quantity expression to the editor, so the worksheet
// evaluates again while the slider moves. One window per editor, bound anew
// at every opening in a scope of that opening. GUI thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "qt/controls.h"
#include "qt/pkg.h"
#include "qt/state.h"
#include "qt/widget.h"
#include "qt/widget_record.h"
#include "qt/window.h"
#include "ui/editor/scroll.h"
#include "ui/expr/expr.h"
#include "ui/expr/expr_quantity.h"
#include "ui/fields/unit_field.h"
#include "ui/typeset/expr_nodemap.h"
#include "ui/typeset/pad.h"
#include "ui/typeset/style.h"

namespace ui {

struct QtyEditWidgets {
  qt::Slider Slider;
  qt::ToolButton Div10;
  qt::ToolButton Mul10;
  qt::LineEdit Significand;
  qt::LineEdit Power;
  qt::Widget Unit;
};
ZENTRIVO_WIDGET_RECORD(QtyEditWidgets, Slider, Div10, Mul10, Significand, Power, Unit)

// Replaces the previous quantity expression by the new one in the editor.
using applyQtyEdit = std::function<void(const ExprP& previous, const ExprP& next)>;

// Turns the widget into a unit field for the parts and gives the State of
// the parts the user sets there (SetupUnitField, unless a caller wants
// another).
using unitFieldSetup = std::function<qt::State<std::vector<unitPartQ>>(
    const qt::Widget& widget, const qt::Pkg& pkg, const std::vector<unitPartQ>& initial,
    const qt::State<Style>& style)>;

// The style sheet of a field whose text is not applied.
inline constexpr std::string_view kInvalidFieldStyle =
    "QLineEdit { color: #EE3333; text-decoration: line-through; }";

struct QtyEditWindow {
  qt::Window<QtyEditWidgets> window;
  applyQtyEdit applyEdit;
  unitFieldSetup setupUnit;

  // Binds the fields to the quantity text in the scope and gives the State
  // of the quantity text they make. The number text must parse exactly.
  qt::State<std::string> Setup(std::string_view quantityText, const qt::State<Style>& style,
                               const qt::Pkg& pkg) const;

  // Opens the popup for the quantity node at (x, y) of the editor's content
  // (shifted by (pad.left - scroll.x, pad.top - scroll.y) into the widget),
  // its bottom edge 10 pixels above the node, left edges aligned. Every
  // binding lives in the scope, which dispose ends when the popup hides. A
  // quantity whose number does not parse exactly opens nothing: false (and
  // dispose is not called).
  bool Popup(const NodeGeometry& node, const Scroll& scroll, const Pad& pad,
             const qt::State<Style>& style, const qt::Widget& widget, const qt::Pkg& pkg,
             std::function<void()> dispose) const;
};

// The popup window in the scope: Return and Enter hide it, only its width
// can be changed (by the right edge), the significand takes digits and the
// point, the power digits only; the unit is a unit field.
QtyEditWindow CreateQtyEditWindow(const qt::Pkg& pkg, applyQtyEdit applyEdit,
                                  unitFieldSetup setupUnit = SetupUnitField);

// The slider's scale: 0 to 999 for the significands 0.01 to 10.0, in steps
// of 0.01. A text that is no number counts as 10.0; values outside are
// clamped.
int significandToSliderValue(std::string_view text);
// "invalid argument" for the smallest 32-bit integer.
std::string sliderValueToSignificand(std::int32_t value);

// The significand and the power of ten of a number text ("1500.0" gives
// "1.5" and 3, "5" gives "5" and 0); none when it does not parse exactly.
std::optional<std::pair<std::string, std::int32_t>> splitSignificand(std::string_view number);

}  // namespace ui
