/*
 * Edits a quantity by splitting its text into significand, power of ten and unit, and joining them
 * again after each change. Popup rejects a number it can't split, lets Setup bind the fields in
 * the opening's scope, and hands changed text to the editor when a transaction finishes. Setup
 * keeps the last valid value of each number field apart from what is typed, so invalid input never
 * reaches the result. The window, its key filters and its shortcut are made once and outlast the
 * openings.
 */
#include "ui/windows/quantity_edit_window.h"

#include <charconv>
#include <cstdint>
#include <functional>
#include <limits>
#include <utility>

#include "df/real.h"
#include "qt/derived_state.h"
#include "qt/input_state.h"
#include "qt/placement.h"
#include "qt/round.h"
#include "ui/editor/resize.h"
#include "ui/forms/forms.h"
#include "ui/quantity/quantity_text.h"
#include "util/panic.h"

namespace ui {

namespace {

using Int32Limits = std::numeric_limits<std::int32_t>;

struct sliderScale {
  df::Real low, high, step;
};

// The scale is computed at the first call and kept, so both conversions use the same bounds and
// step.
const sliderScale& scale() {
  static const sliderScale s = [] {
    const df::Real low = load("0.01").first, high = load("10.00").first;
    bool flag = false;
    // 999 steps span the 1000 positions 0 to 999: (10.00 - 0.01) / 999 = 0.01.
    const df::Real step = df::Div(df::Sub(high, low, &flag), df::Number(999), &flag);
    return sliderScale{low, high, step};
  }();
  return s;
}

// The whole text must be one number within 32 bits. "-3" gives -3, while "", "3x", "+3" and
// "2147483648" give none.
std::optional<std::int32_t> parseInt32(std::string_view text) {
  std::int32_t v = 0;
  const char* end = text.data() + text.size();
  const auto [p, ec] = std::from_chars(text.data(), end, v);
  if (text.empty() || ec != std::errc() || p != end) return std::nullopt;
  return v;
}

void markValidity(const qt::LineEdit& field, bool valid) {
  field.SetStyleSheet(valid ? "" : kInvalidFieldStyle);
}

}  // namespace

// Counts the steps from the low end: "1.5" gives (1.5 - 0.01) / 0.01 = 149, and "25" is clamped to
// 10.0 and gives 999.
int significandToSliderValue(std::string_view text) {
  const sliderScale& s = scale();
  const auto [parsed, ok] = load(text);
  const df::Real v = df::Clamp(ok ? parsed : s.high, s.low, s.high);
  bool flag = false;
  const df::Real n = df::Round(df::Div(df::Sub(v, s.low, &flag), s.step, &flag));
  // The dereference relies on the clamp and the rounding above, which leave a whole number from 0
  // to 999.
  return *df::intoInt32Exact(n);
}

// The inverse of significandToSliderValue on the scale: 149 gives 0.01 + 149 × 0.01 = 1.5. The
// value is not clamped, so staying within 0 to 999 is up to the caller.
std::string sliderValueToSignificand(std::int32_t value) {
  if (value == Int32Limits::min()) util::Panic("invalid argument");
  const sliderScale& s = scale();
  bool flag = false;
  const df::Real v = df::Add(s.low, df::Mul(df::Number(value), s.step, &flag), &flag);
  std::string text = format(v);
  // Setup appends "e" and the power to the significand, so an exponent already in this text would
  // leave no readable number.
  util::Assert(text.find('e') == std::string::npos);
  return text;
}

std::optional<std::pair<std::string, std::int32_t>> splitSignificand(std::string_view number) {
  const digitForm d = unpack(number);
  if (!d.ok) return std::nullopt;
  std::string significand = d.digits.substr(0, 1);
  // The point goes after the first digit; a single digit gets none, so "5" stays "5".
  if (d.digits.size() > 1) significand += "." + d.digits.substr(1);
  return std::pair{std::move(significand), d.exponent};
}

// Each number field feeds two States: the input, which is empty while the text is invalid, and the
// last valid value, from which the returned text is made.
qt::State<std::string> QtyEditWindow::Setup(std::string_view quantityText,
                                            const qt::State<Style>& style,
                                            const qt::Pkg& pkg) const {
  const QtyEditWidgets& w = *window.Widgets;
  const auto [number, parts] = decodeQuantity(quantityText);
  const auto split = splitSignificand(number);
  util::Assert(split.has_value(), "invalid argument");
  // The fields first: their States read them.
  w.Significand.SetText(split->first);
  w.Power.SetText(std::to_string(split->second));

  // The significand: what is typed, and the last valid text.
  const qt::LineEdit sigField = w.Significand;
  const qt::State<std::optional<std::string>> sigInput = qt::UseInputState1(
      std::bind_front(&qt::LineEdit::OnChange, sigField), {}, pkg,
      [sigField]() -> std::optional<std::string> {
        auto [text, ok] = validateSignificand(sigField.Text());
        if (!ok) return std::nullopt;
        return text;
      });
  // The dereference relies on the field already holding the split significand, which has to
  // validate.
  const qt::State<std::string> significand =
      qt::UseState<std::string>(*sigInput.Val(), {}, pkg);
  // Invalid text only changes the field's style. The significand keeps its last valid value, and
  // the quantity stays as it was until the text is valid again.
  sigInput.Watch(pkg, [sigInput, significand, sigField] {
    const std::optional<std::string> v = sigInput.Val();
    markValidity(sigField, v.has_value());
    if (v && *v != significand.Val()) significand.Set(*v);
  });

  // Slider and significand follow each other; the guard keeps the slider's
  // own echo from rewriting what was typed.
  const qt::Slider slider = w.Slider;
  auto guard = std::make_shared<bool>(false);
  slider.OnChange(pkg, [slider, sigField, guard] {
    if (!*guard) sigField.SetText(sliderValueToSignificand(slider.Value()));
  });
  // Typing "1.234" moves the slider to position 122, which stands for 1.23. Without the guard the
  // slider's change handler would put 1.23 in the field over the typed digits.
  significand.Watch(pkg, [significand, slider, guard] {
    *guard = true;
    slider.SetValue(significandToSliderValue(significand.Val()));
    *guard = false;
  });

  // The power of ten.
  const qt::LineEdit powField = w.Power;
  const qt::State<std::optional<std::int32_t>> powInput =
      qt::UseInputState1(std::bind_front(&qt::LineEdit::OnChange, powField), {}, pkg,
                         [powField] { return parseInt32(powField.Text()); });
  const qt::State<std::int32_t> power = qt::UseState<std::int32_t>(*powInput.Val(), {}, pkg);
  powInput.Watch(pkg, [powInput, power, powField] {
    const std::optional<std::int32_t> v = powInput.Val();
    markValidity(powField, v.has_value());
    if (v && *v != power.Val()) power.Set(*v);
  });
  // The buttons write to the field rather than to the State, so the change passes through the same
  // validation as typing. They count from the last valid power, which also replaces invalid text,
  // and stop at the 32-bit limits, where one more step would overflow.
  w.Div10.OnClick(pkg, [power, powField] {
    if (power.Val() != Int32Limits::min()) powField.SetText(std::to_string(power.Val() - 1));
  });
  w.Mul10.OnClick(pkg, [power, powField] {
    if (power.Val() != Int32Limits::max()) powField.SetText(std::to_string(power.Val() + 1));
  });

  const qt::State<std::vector<unitPartQ>> unit = setupUnit(w.Unit, pkg, parts, style);

  // Significand "1.5" and power 3 make "1.5e3", which is then rewritten in the standard format. If
  // the joined text does not load, it is used as typed.
  return qt::UseState3(significand, power, unit, {}, pkg, [significand, power, unit] {
    const std::string typed = significand.Val() + "e" + std::to_string(power.Val());
    const auto [value, ok] = load(typed);
    return encodeQuantity(ok ? format(value) : typed, unit.Val());
  });
}

bool QtyEditWindow::Popup(const NodeGeometry& node, const Scroll& scroll, const Pad& pad,
                          const qt::State<Style>& style, const qt::Widget& widget,
                          const qt::Pkg& pkg, std::function<void()> dispose) const {
  const ExprP quantity = node.node->exprInfo.expr;
  util::Assert(quantity && quantity->type == ExprType::Quantity, "invalid argument");
  // This check comes before anything is bound, and it also guards the assertion in Setup, which
  // would fail on such a number.
  if (!splitSignificand(decodeQuantity(quantity->content).first)) return false;

  const qt::State<std::string> result = Setup(quantity->content, style, pkg);
  // Each edit must replace the expression the last one put in place, not the one the popup opened
  // with, so the handler moves this pointer on after every applied change.
  auto previous = std::make_shared<ExprP>(quantity);
  result.OnTxnFinish(pkg, [result, previous, apply = applyEdit] {
    const std::string text = result.Val();
    // A transaction that leaves the text as it was applies nothing.
    if (text == (*previous)->content) return;
    ExprP next = Expr0(ExprType::Quantity, text);
    apply(*previous, next);
    *previous = std::move(next);
  });

  // 10 pixels above the node, left edges aligned; below it, or shifted to
  // the left, where the screen has no room.
  const double dx = pad.left - scroll.x, dy = pad.top - scroll.y;
  // The node's content position is moved into the widget before it becomes a screen position: x
  // 100 with left padding 20 and scroll 50 gives 70.
  const qt::Rect anchor = qt::ScreenRectOf(
      widget, {node.x + dx, node.y + dy, node.node->width, node.node->height});
  qt::MoveBeside(window, anchor, qt::PopupSide::Above, 10);
  window.OnHide(pkg, std::move(dispose));
  window.Show();
  return true;
}

QtyEditWindow CreateQtyEditWindow(const qt::Pkg& pkg, applyQtyEdit applyEdit,
                                  unitFieldSetup setupUnit) {
  QtyEditWindow q;
  q.window = qt::LoadWindow<QtyEditWidgets>(Form("quantityEditWindow"), qt::WinPopup, {}, pkg);
  q.applyEdit = std::move(applyEdit);
  q.setupUnit = std::move(setupUnit);
  // Hiding is enough to finish, since the changes have already been applied; it also sets off the
  // opening's OnHide handler.
  q.window.OnShortcut("Return Enter", 0, pkg, [w = q.window] { w.Hide(); });
  setupResize(q.window, kResizeWidth, pkg);
  q.window.Widgets->Significand.ApplyDecimalNumKeyFilter(pkg);
  q.window.Widgets->Power.ApplyNumKeyFilter(pkg);
  return q;
}

}  // namespace ui
