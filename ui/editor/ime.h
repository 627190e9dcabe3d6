#pragma once
// The math input method: a small frameless popup into which a construct is
// typed as plain text ("x^2", "m/s"), showing the text with the part the
// grammar could not take struck out, a typeset preview, the validation
// message and the three parsing options with their keys. Enter hands the
// parsed expression to whoever opened it. One popup serves one input method:
// formulas (0), variables (1), variable names (2) or units (3).
//
// Everything the popup shows is kept in derived States, recomputed only when
// the typed text, the options, the reference expression or the style change;
// a paint only draws. GUI thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "qt/event.h"
#include "qt/modifiers.h"
#include "qt/pkg.h"
#include "qt/rect.h"
#include "qt/state.h"
#include "qt/toolkit_constants.h"
#include "qt/widget.h"
#include "qt/window.h"
#include "rx/observable.h"
#include "rx/subject.h"
#include "ui/editor/scroll.h"
#include "ui/eval/message.h"
#include "ui/expr/cursor.h"
#include "ui/expr/expr.h"
#include "ui/input/expr_input.h"
#include "ui/typeset/expr_nodemap.h"
#include "ui/typeset/style.h"
#include "ui/typeset/typesetting1.h"

namespace ui {

// 0 formulas, 1 variables, 2 variable names, 3 units; anything else is a
// programming error wherever it is given.
using InputMethod = int;

struct validationResult {
  bool ok = false;
  MessageP msg;  // shown below the preview when present
};

// The expression "@" copies (the editor's selection).
using IME_RefExpr = std::function<ExprP()>;
// What the popup opens beside, on the screen: it goes below this rectangle,
// left edges aligned, or above it, or shifted left, wherever it fits on
// the screen (qt::PlacePopup).
using IME_Position = std::function<qt::Rect()>;
// The caller's verdict on a parsed expression that passed the method's own
// checks.
using IME_Validator = std::function<validationResult(const ExprP&)>;

// The longest typed text, in bytes.
inline constexpr std::size_t kImeMaxBytes = 100;

struct IME {
  InputMethod method = 0;
  qt::Window<qt::NoWidgets> window;
  // Takes the reference expression and moves the popup beside its anchor
  // (each when its callback was given); Show and ShowAt run it.
  std::function<void()> update;
  // The anchor the popup was last placed beside, if any; a popup that
  // grows while shown is placed again beside it, so that one above its
  // anchor grows upwards and none grows off the screen.
  std::shared_ptr<std::optional<qt::Rect>> anchor;
  qt::State<std::string> buffer;
  rx::Subject<ExprP> submit;  // one value per accepted Enter

  // What the popup derives (read by tests and by nothing else).
  qt::State<inputOptions> options;
  qt::State<inputResult> result;
  qt::State<validationResult> validation;
  qt::State<NodeP> preview;
  qt::State<std::string> spoken;

  // Empties the buffer.
  void Clear() const;
  // The key event's text (keyEventToBufferText) replaces the buffer; false,
  // and nothing changed, for a refused key.
  bool Write(qt::Key key, qt::Modifiers modifiers, char typed) const;
  void Show() const;
  // Shows the popup beside the screen rectangle (as IME_Position).
  void ShowAt(const qt::Rect& anchor) const;
  bool Visible() const;
  rx::Observable<ExprP> OnSubmit() const { return submit.Observe(); }
};
using IMEP = std::shared_ptr<const IME>;

// A hidden popup of the style's least size, named "数式IME", living as long
// as the scope. Spoken texts are announced for the owner. Any callback may
// be empty.
IMEP CreateIME(InputMethod method, IME_RefExpr ref, IME_Position position, IME_Validator validator,
               const qt::State<Style>& style, const qt::Widget& owner, const qt::Pkg& pkg);

// The one character a key adds to the buffer, or "" for a refused key.
// `typed` is the event's letter, taken for the keys A to Z.
std::string keyEventToBufferText(InputMethod method, qt::Key key, qt::Modifiers modifiers,
                                 char typed);

// The point under the selection, or else under the caret, in root-node
// coordinates; (0, 0) for a node the map lacks.
qt::Point positionFromCursors(const ExprP& root, const Cursors& cursors, const NodeMap& map);

// The rectangle of the cursor or selection (its left edge, top and height;
// no width) in root-node coordinates: what the popup opens beside. Its
// bottom-left corner is positionFromCursors.
qt::Rect anchorFromCursors(const ExprP& root, const Cursors& cursors, const NodeMap& map);

// Fields: the widget's rectangle on the screen.
IME_Position BelowWidgetP(const qt::Widget& widget);
// The structural editor: its caret brought into view, then the screen
// rectangle of the cursor.
IME_Position BelowCursorP(const ScrollView& view, const qt::State<ExprP>& root,
                          const qt::State<Cursors>& cursors, const qt::State<NodeMap>& nodeMap);
// The structural editor's selected expression.
IME_RefExpr FromSelectionR(const qt::State<ExprP>& root, const qt::State<Cursors>& cursors);

}  // namespace ui
