/*
 * Builds the math input popup as a graph of States around the typed text. A key press changes the
 * buffer or the options; from these follow the parse result, its validation, the typeset preview
 * and message, and the window size, and the paint callback only hands the current values to
 * paintIme. Enter sends the parsed expression through submit once validation has accepted it. Show
 * and ShowAt run update before the window appears, so that the reference expression and the anchor
 * are current.
 */
#include "ui/editor/ime.h"

#include <memory>
#include <utility>

#include "qt/derived_state.h"
#include "qt/double_mod_key_events.h"
#include "qt/on.h"
#include "qt/placement.h"
#include "qt/text_services.h"
#include "rx/debounce.h"
#include "ui/compile/compile_symbol.h"
#include "ui/editor/ime_draw.h"
#include "ui/quantity/quantity_unit.h"
#include "ui/typeset/a11y.h"
#include "ui/typeset/layout.h"
#include "ui/typeset/typesetting2.h"
#include "ui/typeset/typesetting3.h"
#include "util/panic.h"

namespace ui {

namespace {

// The spoken text is announced once it has rested this long.
constexpr int kAnnounceDelayMs = 1000;

inputRootRule rootRuleOf(InputMethod method) {
  switch (method) {
    case 0:
      return inputGenericRootP;
    case 1:
      return inputFixedVarRootP;
    case 2:
      return inputVarNameRootP;
    case 3:
      return inputStandaloneUnitRootP;
  }
  util::Panic("");
}

// Cheap refusals come first, so the caller's validator only ever receives a non-null expression
// that parsed and passed the method's own checks. A refusal made here has no message: the popup
// shows nothing below the preview, but Enter is still ignored.
validationResult validate(InputMethod method, const inputResult& r,
                          const IME_Validator& validator) {
  if (!r.ok || !r.expr) return {};
  if (method == 0 && hasInvalidSymbolName(r.expr)) return {};
  if ((method == 0 || method == 3) && ExistsInExpr(r.expr, hasBadKey)) return {};
  if (validator) return validator(r.expr);
  return {true, nullptr};
}

// Never null: an absent expression gives an empty node, which the callers can lay out, measure and
// paint like any other.
NodeP previewOf(InputMethod method, const ExprP& e) {
  if (!e) return EmptyN();
  if (method == 3) return unitN(decodeUnitFromQtyExpr(e));
  return ExprToNode2(e, nullptr);
}

std::string spokenText(InputMethod method, const std::string& buffer, const inputResult& r,
                       const validationResult& v) {
  if (buffer.empty()) return "入力 空";
  std::string s = "入力 ";
  if (r.ok) {
    s += buffer;
  } else {
    const auto n = static_cast<std::size_t>(r.n);
    // r.n is a byte offset into the buffer and must not exceed its size, or substr throws. For the
    // buffer "ab)" with r.n 2 the text is "入力 abエラー位置)".
    s += buffer.substr(0, n) + "エラー位置" + buffer.substr(n);
  }
  if (r.expr) {
    s += "; ";
    s += method == 3 ? "単位 " + unitAltText(decodeUnitFromQtyExpr(r.expr))
                     : "数式 " + ExprAltText(r.expr, nullptr);
  }
  if (!v.ok && v.msg) s += "; " + MessageAltText(*v.msg);
  return s;
}

// The buffer without its last character, a whole UTF-8 sequence.
std::string withoutLastCharacter(std::string s) {
  // Continuation bytes have the form 10xxxxxx, so popping goes on until another kind of byte has
  // been removed. "xα" is 78 CE B1: B1 is a continuation byte, CE is the lead byte and ends the
  // loop, and "x" remains.
  while (!s.empty()) {
    const auto byte = static_cast<unsigned char>(s.back());
    s.pop_back();
    if ((byte & 0xC0) != 0x80) break;
  }
  return s;
}

// Option 1, 2 or 3 for Ctrl+1..3 or F1..F3; -1 for another key.
int optionKey(qt::Key key, qt::Modifiers modifiers) {
  for (int i = 0; i < kImeOptionCount; ++i) {
    if (modifiers == qt::Ctrl() && key == '1' + i) return i;
    if (modifiers.None() && key == qt::F(i + 1)) return i;
  }
  return -1;
}

}  // namespace

void IME::Clear() const {
  buffer.Set("");
}

// Replaces the buffer where the popup's own key handler appends to it. A single character needs no
// check against kImeMaxBytes.
bool IME::Write(qt::Key key, qt::Modifiers modifiers, char typed) const {
  std::string text = keyEventToBufferText(method, key, modifiers, typed);
  if (text.empty()) return false;
  buffer.Set(std::move(text));
  return true;
}

void IME::Show() const {
  update();
  window.Show();
}

void IME::ShowAt(const qt::Rect& at) const {
  // Must run before the anchor is stored: update writes the position callback's rectangle to the
  // same anchor and would overwrite the one given here.
  update();
  *anchor = at;
  qt::MoveBeside(window, at, qt::PopupSide::Below);
  window.Show();
}

bool IME::Visible() const {
  return window.Visible();
}

IMEP CreateIME(InputMethod method, IME_RefExpr ref, IME_Position position, IME_Validator validator,
               const qt::State<Style>& style, const qt::Widget& owner, const qt::Pkg& pkg) {
  // Comes first so that an unknown method panics before a window or any State exists.
  const inputRootRule root = rootRuleOf(method);
  const Style& st0 = style.peekValue();
  auto ime = std::make_shared<IME>();
  ime->method = method;
  ime->window = qt::CreatePopupWindow(st0.ImeMinWidth, st0.ImeMinHeight, {}, pkg);
  const qt::Window<qt::NoWidgets> window = ime->window;
  ime->anchor = std::make_shared<std::optional<qt::Rect>>();
  const auto anchor = ime->anchor;
  window.SetAccessibleName("数式IME");
  ime->submit = rx::CreateSubject<ExprP>(0);

  // The size and paint callbacks below hold this pointer, which keeps the shared panel loaded for
  // as long as they exist.
  const std::shared_ptr<const imeOptionPanel> panel = sharedImeOptionPanel();
  const qt::State<ExprP> refExpr = qt::UseState<ExprP>(nullptr, {}, pkg);
  const qt::State<std::string> buffer = qt::UseState<std::string>("", window, pkg);
  const qt::State<inputOptions> options = qt::UseState<inputOptions>({}, window, pkg);
  ime->buffer = buffer;
  ime->options = options;

  const qt::State<inputResult> result = qt::UseState3(buffer, refExpr, options, window, pkg, [=] {
    // Units take no reference and no option.
    if (method == 3) return inputExpr(buffer.Val(), root, nullptr, inputOptions{});
    return inputExpr(buffer.Val(), root, method == 0 ? refExpr.Val() : nullptr, options.Val());
  });
  const qt::State<validationResult> validation = qt::UseState1(
      result, {}, pkg, [=] { return validate(method, result.peekValue(), validator); });
  const qt::State<NodeP> preview = qt::UseState2(result, style, window, pkg, [=] {
    NodeP n = previewOf(method, result.peekValue().expr);
    Layout(*n, style.peekValue().FontPalette);
    return n;
  });
  const qt::State<NodeP> message = qt::UseState2(validation, style, window, pkg, [=] {
    const MessageP& m = validation.peekValue().msg;
    NodeP n = m ? MessageToNode(*m) : EmptyN();
    Layout(*n, style.peekValue().FontPalette);
    return n;
  });
  // Also called directly on a doubled Ctrl, because the spoken State can still hold the empty
  // string from a time when accessibility was inactive.
  const auto computeSpoken = [=] {
    if (!qt::A11yActive()) return std::string();
    return spokenText(method, buffer.peekValue(), result.peekValue(), validation.peekValue());
  };
  const qt::State<std::string> spoken = qt::UseState2(result, validation, {}, pkg, computeSpoken);
  ime->result = result;
  ime->validation = validation;
  ime->preview = preview;
  ime->spoken = spoken;

  const qt::State<imeTextSize> textSize = qt::UseState2(buffer, style, {}, pkg, [=] {
    return measureImeText(buffer.peekValue(), style.peekValue());
  });
  const qt::State<qt::Extent> size = qt::UseState4(textSize, preview, message, style, {}, pkg, [=] {
    return imeSize(style.peekValue(), textSize.peekValue(), *preview.peekValue(),
                   *message.peekValue(), *panel);
  });
  const auto shownSize = std::make_shared<qt::Extent>();
  size.Watch(pkg, [size, window, shownSize, anchor] {
    const qt::Extent e = size.Val();
    // Much typing leaves the size as it was, for example while the option panel is the widest
    // part; the window is then neither resized nor moved.
    if (e == *shownSize) return;
    *shownSize = e;
    window.Resize(e.width, e.height);
    if (*anchor && window.Visible()) qt::MoveBeside(window, **anchor, qt::PopupSide::Below);
  });

  window.OnPaint(pkg, [=](qt::Painter painter, double w, double h) {
    // The frame borrows pointers to the States' current values, so it must not be kept beyond this
    // paint call.
    const imeFrame f{method,
                     &style.peekValue(),
                     &buffer.peekValue(),
                     &result.peekValue(),
                     &options.peekValue(),
                     &textSize.peekValue(),
                     preview.peekValue().get(),
                     message.peekValue().get(),
                     panel.get()};
    paintIme(f, painter, w, h);
  });

  const rx::Subject<ExprP> submit = ime->submit;
  window.OnKeyPress(pkg, [=](qt::Key key, qt::Modifiers modifiers, bool, char typed) {
    if (const std::string t = keyEventToBufferText(method, key, modifiers, typed); !t.empty()) {
      std::string next = buffer.Val() + t;
      // The limit counts bytes, not characters: at 99 bytes a one-byte character still fits, while
      // a two-byte one would make 101 and is dropped. The key counts as handled either way.
      if (next.size() <= kImeMaxBytes) buffer.Set(std::move(next));
      return;
    }
    if (modifiers.None() && key == qt::BKSP()) {
      if (buffer.peekValue().empty()) return;
      buffer.Set(withoutLastCharacter(buffer.Val()));
      // Deleting the last character closes a popup that has a position callback; one without it
      // stays open and empty. Backspace in an already empty buffer does nothing.
      if (position && buffer.peekValue().empty()) window.Hide();
      return;
    }
    if (modifiers.None() && (key == qt::ENTER1() || key == qt::ENTER2())) {
      if (!validation.peekValue().ok) return;
      // Copied before the popup hides, so the value sent is the one just validated even if hiding
      // or a subscriber changes the buffer. Subscribers run with the popup already hidden and may
      // clear it or show it again.
      const ExprP e = result.peekValue().expr;
      window.Hide();
      submit.Next(e);
      return;
    }
    if (const int option = optionKey(key, modifiers); option >= 0)
      options.Set(imeOptionFlipped(options.Val(), option));
  });

  // Spoken feedback: after the text has rested, and at once on a doubled Ctrl.
  qt::On<rx::EmptyValue>(rx::DebounceTime(spoken.ObserveTxnFinish(), kAnnounceDelayMs), pkg,
                         [spoken, window, owner](const rx::EmptyValue&) {
                           // The popup may have been hidden during the delay; its text is then no
                           // longer announced.
                           if (!qt::A11yActive() || !window.Visible()) return;
                           qt::Announce(spoken.peekValue(), 0, owner);
                         });
  qt::On<rx::EmptyValue>(qt::DoubleModKeyEvents(window, qt::CTRL()), pkg,
                         [computeSpoken, owner](const rx::EmptyValue&) {
                           if (!qt::A11yActive()) return;
                           qt::Announce(computeSpoken(), 0, owner);
                         });

  // Captures the States, the window and the anchor but not ime: this function is stored in ime,
  // and a shared pointer back to it would keep both alive forever.
  ime->update = [ref, position, refExpr, window, anchor] {
    if (ref) refExpr.Set(ref());
    if (position) {
      *anchor = position();
      qt::MoveBeside(window, **anchor, qt::PopupSide::Below);
    }
  };
  return ime;
}

}  // namespace ui
