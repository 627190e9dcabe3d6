#pragma once
// The menu of a numeric result in an editor: "コピー" puts the result's text
// form on the clipboard, and the five unit conversion actions change the
// unit the result is shown in. One menu per editor; each opening is
// connected in a sub-scope of its own that the next opening disposes, so a
// menu or popup of an earlier opening never acts on a later result. GUI
// thread only.

#include <functional>
#include <memory>
#include <optional>

#include "ng/units/unit.h"
#include "ng/values/numeric.h"
#include "qt/action.h"
#include "qt/menu.h"
#include "qt/pkg.h"
#include "qt/state.h"
#include "qt/widget.h"
#include "ui/editor/scroll.h"
#include "ui/eval/response.h"
#include "ui/typeset/expr_nodemap.h"
#include "ui/typeset/pad.h"
#include "ui/typeset/style.h"
#include "ui/unitconv/unitconv_menu.h"

namespace ui {

// Records the unit chosen for the result of the Element.
using changeUnitFn = std::function<void(const ElementP&, const ng::UnitMap&)>;

// What a result node stands for: its numeric value and the Element it
// answers (the result information the result display attaches).
struct numericResult {
  std::optional<ng::Numeric> value;
  ElementP element;
};

struct NumericMenu {
  qt::Pkg context;
  // The disposal of the last opening's sub-scope; shared by the copies.
  std::shared_ptr<std::optional<qt::PkgDispose>> disposeCurrent;
  qt::Menu menu;  // copy, a separator, the five conversion actions
  qt::Action copy;
  unitConvActions unitConv;
  changeUnitFn changeUnit;
  // The last opening's menus and popup.
  std::shared_ptr<preparedUnitConv> prepared;

  // Opens the menu for the result node at (x, y) of the editor's content,
  // the copy entry just below its bottom-left corner: content points are
  // shifted by (pad.left - scroll.x, pad.top - scroll.y). A result without a
  // numeric value, or whose value has any exception flag, opens nothing:
  // false.
  bool Popup(const NodeGeometry& node, const numericResult& result, const qt::State<Style>& style,
             const Scroll& scroll, const Pad& pad, const qt::Widget& widget) const;
  // The same for the value and Element the result display attached to the
  // node.
  bool Popup(const NodeGeometry& node, const qt::State<Style>& style, const Scroll& scroll,
             const Pad& pad, const qt::Widget& widget) const;
};

// The numeric value and Element attached to a result node; no value for a
// node without them.
numericResult numericResultOf(const Node& node);

// The actions and the menu, in the scope, which is also the context of the
// openings.
NumericMenu CreateNumericMenu(const qt::Pkg& pkg, changeUnitFn changeUnit);

}  // namespace ui
