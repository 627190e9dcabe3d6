// The input popup on a real popup window (offscreen): keys go through the
// event driver to the window, timers run on the real event loop, pictures
// are grabbed from the window's own painting.

#include "ui/editor/ime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "bridge/testing/events.h"
#include "bridge/testing/images.h"
#include "bridge/testing/loop.h"
#include "bridge/testing/objects.h"
#include "bridge/varnel.h"
#include "qt/glyph_run.h"
#include "qt/on.h"
#include "qt/text_services.h"
#include "qt/toolkit_constants.h"
#include "qt/widget_fixture.h"
#include "support/expect_panic.h"
#include "ui/eval/message.h"
#include "ui/expr/expr_text.h"
#include "ui/typeset/a11y.h"
#include "ui/typeset/embedded_fonts.h"
#include "ui/typeset/fontpalette.h"
#include "ui/typeset/layout.h"
#include "ui/typeset/typesetting3.h"

namespace {

namespace vt = varnel_testing;

// Distinct pure colours for the marks that pictures look for.
const util::ColorRGB kRed{255, 0, 0, 0};        // 19, the rejected rest
const util::ColorRGB kGreen{0, 160, 0, 0};      // 20, the caret
const util::ColorRGB kBlue{0, 0, 255, 0};       // 22, the current state
const util::ColorRGB kMagenta{255, 0, 255, 0};  // 23, the other state

// None is the near-white background. Other takes what fits no mark, such as black text and grey
// edges.
enum class ink { None, Red, Green, Blue, Magenta, Other };

// Which mark colour a pixel over the white background shows.
ink inkOf(const vt::Pixel& p) {
  const int r = p.red, g = p.green, b = p.blue;
  if (r > 240 && g > 240 && b > 240) return ink::None;
  // A mark is judged by the distance between its channels and not by exact values, so that
  // smoothed edges count too. Red half over white is about (255, 128, 128), a distance of 127,
  // which passes.
  if (r - g > 80 && r - b > 80) return ink::Red;
  // Green gets a lower limit because its full value is only 160. Half over white it is about (128,
  // 208, 128), and that distance of 80 would not pass the limit used for the others.
  if (g - r > 40 && g - b > 40) return ink::Green;
  if (b - r > 80 && b - g > 80) return ink::Blue;
  if (r - g > 80 && b - g > 80) return ink::Magenta;
  return ink::Other;
}

// Edges are inclusive. The start values are inside out, so the first pixel sets all four sides,
// and `right` stays at -1 until there is one.
struct inkBox {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
  bool found() const { return right >= 0; }
};

// Looks at rows from y0 up to but not including y1. A negative y1 stands for the bottom of the
// image.
inkBox boxOf(const vt::Image& image, ink which, int y0 = 0, int y1 = -1) {
  inkBox b;
  if (y1 < 0) y1 = image.height;
  for (int y = y0; y < y1; ++y)
    for (int x = 0; x < image.width; ++x)
      if (inkOf(image.at(x, y)) == which) {
        b.left = std::min(b.left, x);
        b.right = std::max(b.right, x);
        b.top = std::min(b.top, y);
        b.bottom = std::max(b.bottom, y);
      }
  return b;
}

class Ime : public qttest::WidgetTest {
 protected:
  // The owner widget is made by its member initializer, which runs before this body, so it can be
  // set up here. The style is filled completely before the state is made from it.
  Ime() {
    ui::Style s;
    s.FontPalette = ui::LoadFontPalette(20, 1, qt::Font{"IPAGothic", 15, 0, 400}, pkg);
    s.ColorPalette = ui::DefaultColorPalette();
    // These four entries are replaced so that the marks can be told apart by colour in the grabbed
    // pictures.
    s.ColorPalette[ui::ColorKey::ImeText1] = kRed;
    s.ColorPalette[ui::ColorKey::ImeText2] = kGreen;
    s.ColorPalette[ui::ColorKey::ImeOptionMark2] = kBlue;
    s.ColorPalette[ui::ColorKey::ImeOptionMark3] = kMagenta;
    s.ImeInputFont =
        qt::CreateRawFont(ui::EmbeddedFontBytes(ui::EmbeddedFont::InputPopup), 24, pkg);
    style = qt::UseState<ui::Style>(s, {}, pkg);
    owner.setPropInt("focusPolicy", 0xb);
    vt::resizeWidget(owner.ptr, 300, 40);
    vt::showWidget(owner.ptr);
  }

  // A popup whose submissions are recorded; with a position callback below
  // the owner unless `placed` is false.
  ui::IMEP make(ui::InputMethod method, bool placed = true, ui::IME_Validator validator = {}) {
    // Without a position callback the popup has no place of its own, so tests that pass false open
    // it with ShowAt.
    ui::IMEP ime = ui::CreateIME(method, nullptr, placed ? ui::BelowWidgetP(owner) : nullptr,
                                 std::move(validator), style, owner, pkg);
    // Submissions are kept as text, so tests compare strings instead of nodes.
    qt::On<ui::ExprP>(ime->OnSubmit(), pkg,
                      [this](const ui::ExprP& e) { submitted.push_back(ui::exprS(e)); });
    return ime;
  }

  void key(const ui::IMEP& ime, int k, int modifiers = 0, std::string text = "") {
    vt::pressKey(ime->window.ptr, k, modifiers, text);
    vt::releaseKey(ime->window.ptr, k, modifiers, text);
  }
  void type(const ui::IMEP& ime, const std::string& text) {
    for (char c : text) {
      const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
      // Letters are sent with their upper-case code, and capitals also with Shift. "a" goes as
      // code 'A' with text "a", and "(" goes as its own code with no modifier.
      key(ime, letter ? std::toupper(static_cast<unsigned char>(c)) : c,
          c >= 'A' && c <= 'Z' ? QtModifier_Shift : 0, std::string(1, c));
    }
  }
  // Presses alone: the driver's release would clear the modifier state.
  void doubleCtrl(const ui::IMEP& ime) {
    vt::pressKey(ime->window.ptr, QtKey_Ctrl, 0, "");
    vt::runLoopFor(100);
    vt::pressKey(ime->window.ptr, QtKey_Ctrl, 0, "");
  }
  vt::Image grab(const ui::IMEP& ime) {
    // Repaints and size changes still waiting are carried out first, so that the picture shows the
    // present state.
    vt::processPendingEvents();
    return vt::grabWidget(ime->window.ptr);
  }

  qt::State<ui::Style> style;
  qt::Widget owner = Make("QWidget");
  std::vector<std::string> submitted;
};

TEST(ImeKeys, TextOfEachKeyPerMethod) {
  const qt::Modifiers none, shift = qt::Shift(), ctrl = qt::Ctrl(), alt = qt::Alt();
  struct row {
    ui::InputMethod method;
    int key;
    qt::Modifiers modifiers;
    // The character the event carries, given for letters only. The other rows pass 0, so their
    // text must come from the key code.
    char typed;
    // Empty when the method refuses the key. A letter held with Ctrl or Alt is refused even though
    // it carries a character.
    std::string text;
  };
  const std::vector<row> rows = {
      {0, 'X', none, 'x', "x"}, {0, 'A', shift, 'A', "A"}, {0, 'X', ctrl, 'x', ""},
      {0, 'X', alt, 'x', ""},   {3, 'A', shift, 'A', "A"}, {0, '(', none, 0, "("},
      {0, '[', none, 0, "("},   {0, '{', none, 0, "("},    {0, ']', none, 0, ")"},
      {0, '}', none, 0, ")"},   {1, '[', none, 0, ""},     {1, '(', none, 0, ""},
      {3, '(', none, 0, ""},    {0, '7', none, 0, "7"},    {1, '7', none, 0, "7"},
      {2, '7', none, 0, ""},    {3, '7', none, 0, "7"},    {3, '^', none, 0, "^"},
      {3, '/', none, 0, "/"},   {3, '=', none, 0, ""},     {3, ',', none, 0, ""},
      {0, '=', none, 0, "="},   {0, ',', none, 0, ","},    {0, '|', none, 0, "|"},
      {0, '@', none, 0, "@"},   {0, '"', none, 0, "\""},   {1, '=', none, 0, ""},
      {1, '_', none, 0, "_"},   {2, '?', none, 0, "?"},    {2, '+', none, 0, ""},
      {3, '%', none, 0, "%"},   {3, '.', none, 0, ""},     {0, ' ', none, 0, ""},
      {0, '1', ctrl, 0, ""},
  };
  for (const row& r : rows) {
    EXPECT_EQ(ui::keyEventToBufferText(r.method, r.key, r.modifiers, r.typed), r.text)
        << "method " << r.method << " key " << r.key;
  }
  // Methods run from 0 to 3. A number on either side of that range panics instead of returning
  // empty text.
  EXPECT_PANIC(ui::keyEventToBufferText(4, 'X', none, 'x'), "");
  EXPECT_PANIC(ui::keyEventToBufferText(-1, '1', none, 0), "");
}

TEST_F(Ime, TypingShowsTheTextAndEnterSubmitsOnce) {
  const ui::IMEP ime = make(0);
  EXPECT_FALSE(ime->Visible());
  EXPECT_EQ(ime->window.Size(), (qt::Extent{400, 270}));
  // Write returns whether the buffer took the key, and it works while the popup is still hidden.
  ASSERT_TRUE(ime->Write('X', {}, 'x'));
  EXPECT_FALSE(ime->Write(' ', {}, 0)) << "a refused key leaves the buffer";
  EXPECT_EQ(ime->buffer.Val(), "x");
  ime->Show();
  ASSERT_TRUE(ime->Visible());
  EXPECT_EQ(ime->preview.Val()->type, ui::nodeType::Glyphs);
  EXPECT_EQ(ime->preview.Val()->content, "x");

  // Typed text, option keys and examples are all on the picture.
  const vt::Image image = grab(ime);
  EXPECT_TRUE(boxOf(image, ink::Green).found()) << "the caret";
  EXPECT_TRUE(boxOf(image, ink::Blue).found()) << "the current states";
  EXPECT_TRUE(boxOf(image, ink::Magenta).found()) << "the other states";

  key(ime, QtKey_Enter1);
  EXPECT_EQ(submitted, std::vector<std::string>{"x"});
  EXPECT_FALSE(ime->Visible());
  // Neither submitting nor showing again clears the buffer, so the same "x" is submitted a second
  // time.
  ime->Show();
  key(ime, QtKey_Enter2);
  EXPECT_EQ(submitted, (std::vector<std::string>{"x", "x"})) << "the keypad's Enter";
}

TEST_F(Ime, KeysEditTheBuffer) {
  const ui::IMEP ime = make(0);
  ime->Show();
  type(ime, "a+(b");
  // This press carries no text, so the round bracket in the buffer comes from the key code alone.
  key(ime, '[');
  EXPECT_EQ(ime->buffer.Val(), "a+(b(");
  key(ime, QtKey_Backspace);
  EXPECT_EQ(ime->buffer.Val(), "a+(b");

  // At 100 bytes a further key changes nothing.
  ime->buffer.Set(std::string(100, 'a'));
  key(ime, 'B', 0, "b");
  EXPECT_EQ(ime->buffer.Val(), std::string(100, 'a'));
  // One byte under the limit, the last key still fits and makes it exactly 100.
  ime->buffer.Set(std::string(99, 'a'));
  key(ime, 'B', 0, "b");
  EXPECT_EQ(ime->buffer.Val().size(), 100u);

  // Backspace takes a whole character.
  ime->buffer.Set("x\xc3\xa9");  // "xé"
  key(ime, QtKey_Backspace);
  EXPECT_EQ(ime->buffer.Val(), "x");
  // Emptying a placed popup hides it.
  key(ime, QtKey_Backspace);
  EXPECT_EQ(ime->buffer.Val(), "");
  EXPECT_FALSE(ime->Visible());
}

TEST_F(Ime, AnUnplacedPopupStaysOpenWhenEmptied) {
  const ui::IMEP ime = make(3, false);
  // With no position callback, an explicit rectangle says where to open. It need not hold whole
  // numbers.
  ime->ShowAt({20.5, 30.4, 0, 0});
  type(ime, "m");
  key(ime, QtKey_Backspace);
  EXPECT_EQ(ime->buffer.Val(), "");
  EXPECT_TRUE(ime->Visible());
  // Backspace on a buffer that is already empty must not close this popup either.
  key(ime, QtKey_Backspace);
  EXPECT_TRUE(ime->Visible());
}

TEST_F(Ime, OnlyValidInputIsSubmitted) {
  struct row {
    ui::InputMethod method;
    std::string text;
    bool submits;
  };
  const std::vector<row> rows = {
      {0, "2.0m", true},                       // a named unit
      {0, "2.0x", false},                      // a quantity whose unit is no named unit
      {0, "x==", false},                       // a rejected rest
      {0, "x_sin", false},                     // a builtin function is no variable name
      {0, "a+(", true},                        // an open rest
      {1, "x_1", true},    {2, "v_1", false},  // digits are no name subscript
      {3, "m/s", true},    {3, "qq", false},   // no such unit
      {3, "1", true},
  };
  for (const row& r : rows) {
    const ui::IMEP ime = make(r.method);
    // The buffer is set directly, so the text reaches the parser without passing the key filter of
    // the method.
    ime->buffer.Set(r.text);
    ime->Show();
    submitted.clear();
    key(ime, QtKey_Enter1);
    EXPECT_EQ(submitted.size(), r.submits ? 1u : 0u)
        << r.method << " " << r.text << " " << ui::exprS(ime->result.Val().expr);
    // A refused input leaves the popup open for correction. An accepted one closes it.
    EXPECT_EQ(ime->Visible(), !r.submits) << r.method << " " << r.text;
    ime->window.Hide();
  }

  // The caller's validator comes last, and its message is shown.
  const ui::MessageP no = ui::ErrorMessagePreset().Msg("使えません");
  // This validator takes only y. The text "x" reads well by itself, so its refusal can come only
  // from here.
  const ui::IMEP ime = make(0, true, [no](const ui::ExprP& e) {
    return e->content == "y" ? ui::validationResult{true, nullptr}
                             : ui::validationResult{false, no};
  });
  ime->buffer.Set("x");
  ime->Show();
  submitted.clear();
  key(ime, QtKey_Enter1);
  EXPECT_TRUE(submitted.empty());
  // The pointers are compared, so the popup must pass on the very message that the validator
  // returned.
  EXPECT_EQ(ime->validation.Val().msg, no);
  ime->buffer.Set("y");
  key(ime, QtKey_Enter1);
  EXPECT_EQ(submitted, std::vector<std::string>{"y"});
}

TEST_F(Ime, OptionKeysFlipTheOptionsInEveryMethod) {
  const ui::IMEP ime = make(0);
  ime->buffer.Set("x2");
  ime->Show();
  // In a scripts node child 1 is the subscript and child 2 the exponent. "x2" starts with child 1
  // empty, and after the option flips child 2 is the empty one.
  const ui::NodeP before = ime->preview.Val();
  ASSERT_EQ(before->type, ui::nodeType::Scripts);
  EXPECT_EQ(before->children[1]->type, ui::nodeType::Empty) << "an exponent at first";
  key(ime, '2', QtModifier_Ctrl);
  EXPECT_TRUE(ime->options.Val().preferSubscript);
  const ui::NodeP after = ime->preview.Val();
  ASSERT_EQ(after->type, ui::nodeType::Scripts);
  EXPECT_NE(after->children[1]->type, ui::nodeType::Empty) << "a subscript now";
  EXPECT_EQ(after->children[2]->type, ui::nodeType::Empty);

  // F1 and Ctrl+1 flip the same option, and so on along the row. F1 here and Ctrl+3 below
  // therefore set the first and third.
  key(ime, QtKey_F1);
  key(ime, '3', QtModifier_Ctrl);
  EXPECT_TRUE(ime->options.Val().bigDiv);
  EXPECT_TRUE(ime->options.Val().matrixLock);
  // If Shift were ignored, this press would flip the first option back to off.
  key(ime, '1', QtModifier_Ctrl | QtModifier_Shift);
  EXPECT_TRUE(ime->options.Val().bigDiv) << "only Ctrl alone";

  // A unit popup shows no option, but its keys still flip them.
  const ui::IMEP unit = make(3, false);
  unit->ShowAt({0, 0, 0, 0});
  // The code after F1 is F2, the counterpart of Ctrl+2 above.
  key(unit, QtKey_F1 + 1);
  EXPECT_TRUE(unit->options.Val().preferSubscript);
}

// The unit popup shows no options, yet it must come out as large as the formula popup, because the
// panel is counted in its size as well.
TEST_F(Ime, TheOptionPanelCountsInEveryMethod) {
  const ui::IMEP formula = make(0);
  const ui::IMEP unit = make(3);
  // Size 20 examples in three blocks with their gaps: wider than the least
  // width; the panel makes both popups the same height.
  EXPECT_EQ(unit->window.Size(), formula->window.Size());
  EXPECT_GE(formula->window.Size().height, 270);

  // Text wider than everything else widens the popup; it shrinks back.
  const qt::Extent empty = formula->window.Size();
  // The size follows the buffer at once, even though the popup is not shown.
  formula->buffer.Set(std::string(60, 'm'));
  EXPECT_GT(formula->window.Size().width, empty.width);
  formula->Clear();
  EXPECT_EQ(formula->window.Size(), empty);
}

TEST_F(Ime, ARejectedRestIsStruckOutAfterThePrefix) {
  const ui::IMEP ime = make(0);
  ime->buffer.Set("x==y");
  // `n` is how many bytes of the text were accepted. For "x==y" that is the prefix "x=", and the
  // rest "=y" is drawn in red.
  const ui::inputResult r = ime->result.Val();
  ASSERT_FALSE(r.ok);
  ASSERT_GT(r.n, 0);
  ime->Show();
  const vt::Image image = grab(ime);
  image.save(UI_SCREENSHOT_DIR "/ime_rejected_rest.png");

  // The prefix's ink width, measured as the popup measures.
  qt::Rect prefix;
  {
    // The glyph run is needed only for its width, so it gets a scope of its own that is disposed
    // of as soon as it is measured.
    auto [scope, dispose] = qt::CreatePkg();
    prefix = qt::CreateGlyphRun(ime->buffer.Val().substr(0, r.n), style.Val().ImeInputFont, scope)
                 .BoundingRect();
    dispose();
  }
  // The text starts at 10 from the left and the top, and its line ends at y 50. Red is looked for
  // only above that, so nothing lower down can be taken for the rest.
  const double textTop = 10, lineBottom = 10 + 40;
  const inkBox rest = boxOf(image, ink::Red, 0, static_cast<int>(lineBottom));
  ASSERT_TRUE(rest.found());
  // The red must begin where the measured prefix ends, give or take a few pixels for smoothing.
  EXPECT_GE(rest.left, 10 + prefix.width - 2) << "antialiased edge";
  EXPECT_LE(rest.left, 10 + prefix.width + 3);
  EXPECT_GE(rest.top, textTop - 1);
  const inkBox caret = boxOf(image, ink::Green);
  ASSERT_TRUE(caret.found());
  EXPECT_GT(caret.left, rest.right) << "the caret after the text";

  // A whole valid text has no red at all.
  ime->buffer.Set("x=y");
  // With the same popup still open, a text that is accepted whole must clear the red again.
  EXPECT_FALSE(boxOf(grab(ime), ink::Red).found());
}

TEST_F(Ime, TheCurrentStateIsFramedSolid) {
  const ui::IMEP ime = make(0);
  ime->Show();
  const vt::Image off = grab(ime);
  off.save(UI_SCREENSHOT_DIR "/ime_options_off.png");
  key(ime, '2', QtModifier_Ctrl);
  const vt::Image on = grab(ime);
  on.save(UI_SCREENSHOT_DIR "/ime_options_on.png");

  // The second block: its off example (row 2) and on example (row 3) swap
  // colours. Rows are found by the colours themselves.
  const auto columnsOf = [](const vt::Image& im, ink which) {
    // Gathers the columns in the lower half that hold the colour. Leaving the inner loop at the
    // first hit lists each column once, from left to right.
    std::vector<int> xs;
    for (int x = 0; x < im.width; ++x)
      for (int y = im.height / 2; y < im.height; ++y)
        if (inkOf(im.at(x, y)) == which) {
          xs.push_back(x);
          break;
        }
    return xs;
  };
  // All off: every off example blue, every on example magenta; the magenta
  // rows lie below the blue ones.
  const inkBox blueOff = boxOf(off, ink::Blue, off.height / 2);
  const inkBox magentaOff = boxOf(off, ink::Magenta, off.height / 2);
  ASSERT_TRUE(blueOff.found() && magentaOff.found());
  EXPECT_LT(blueOff.top, magentaOff.top);
  // After Ctrl+2 some magenta stands above some blue: the second block.
  bool swapped = false;
  // In each magenta column only the topmost magenta pixel is tried. That is enough, since blue
  // below a lower one is also below the topmost.
  for (int x : columnsOf(on, ink::Magenta)) {
    for (int y = on.height / 2; y < on.height && !swapped; ++y) {
      if (inkOf(on.at(x, y)) != ink::Magenta) continue;
      for (int y2 = y + 1; y2 < on.height; ++y2)
        if (inkOf(on.at(x, y2)) == ink::Blue) swapped = true;
      break;
    }
    if (swapped) break;
  }
  EXPECT_TRUE(swapped);

  // Solid and dotted frames: along the top edge of a solid frame every
  // pixel is inked, along a dotted one there are gaps.
  const auto longestRun = [](const vt::Image& im, ink which, int y) {
    // Finds the longest unbroken stretch of the colour in one row; any other pixel sets the count
    // back to 0.
    int best = 0, run = 0;
    for (int x = 0; x < im.width; ++x) {
      run = inkOf(im.at(x, y)) == which ? run + 1 : 0;
      best = std::max(best, run);
    }
    return best;
  };
  const inkBox solid = boxOf(off, ink::Blue, off.height / 2);
  // The top of the box is the upper edge of the first frame, so this row crosses the frame line
  // itself and not the example inside it.
  EXPECT_GT(longestRun(off, ink::Blue, solid.top), 20);
  const inkBox dotted = boxOf(off, ink::Magenta, off.height / 2);
  EXPECT_LT(longestRun(off, ink::Magenta, dotted.top), 6);
}

TEST_F(Ime, SpokenTexts) {
  std::vector<std::string> said;
  // The override makes the popup act as if speech were wanted. Without that the spoken text stays
  // empty, as SilentWithoutAssistiveTechnology checks.
  qt::AnnouncerOverride announcer([&said](std::string_view t, int) { said.emplace_back(t); });
  const ui::MessageP no = ui::ErrorMessagePreset().Msg("使えません");
  struct row {
    ui::InputMethod method;
    std::string text;
    std::string spoken;
  };
  // The error mark is spoken after the accepted part: "x==y" is read as "x=", the mark, then "=y",
  // with the missing operand as a blank. Where nothing is accepted, as for "2" as a unit, the mark
  // comes first and no expression follows.
  const std::vector<row> rows = {
      {0, "", "入力 空"},
      {0, "x", "入力 x; 数式 x"},
      {0, "x==y", "入力 x=エラー位置=y; 数式 (xイコールはてな)"},
      {3, "m", "入力 m; 単位 m"},
      {3, "2", "入力 エラー位置2"},
  };
  for (const row& r : rows) {
    const ui::IMEP ime = make(r.method);
    ime->buffer.Set(r.text);
    EXPECT_EQ(ime->spoken.Val(), r.spoken) << r.text;
  }
  // A validator's message is read after the expression.
  const ui::IMEP ime = make(0, true, [no](const ui::ExprP&) {
    return ui::validationResult{false, no};
  });
  ime->buffer.Set("x");
  EXPECT_EQ(ime->spoken.Val(), "入力 x; 数式 x; " + ui::MessageAltText(*no));
}

TEST_F(Ime, AnnouncedOnceTheTextRests) {
  std::vector<std::string> said;
  qt::AnnouncerOverride announcer([&said](std::string_view t, int) { said.emplace_back(t); });
  const ui::IMEP ime = make(0);
  ime->Show();
  type(ime, "ab");
  vt::runLoopFor(500);
  // This change must start the wait anew. At the check 700 ms later, more than 1200 ms have passed
  // since "ab", and still nothing may have been said.
  type(ime, "c");
  vt::runLoopFor(700);
  EXPECT_TRUE(said.empty()) << "700 ms after the last change";
  ASSERT_TRUE(vt::runLoopUntil([&] { return !said.empty(); }, 2000));
  // One announcement with the whole text. Nothing is said for "ab" alone, and the further wait
  // below shows that it is not repeated.
  EXPECT_EQ(said, std::vector<std::string>{"入力 abc; 数式 " +
                                           ui::ExprAltText(ime->result.Val().expr, nullptr)});
  vt::runLoopFor(1200);
  EXPECT_EQ(said.size(), 1u);

  // A hidden popup says nothing.
  said.clear();
  type(ime, "d");
  // Hiding must drop the announcement that the last letter has just set going.
  ime->window.Hide();
  vt::runLoopFor(1300);
  EXPECT_TRUE(said.empty());
}

// The last argument of the override says that no assistive technology is running. Then the spoken
// text is not even put together, and neither resting nor a double Ctrl says anything.
TEST_F(Ime, SilentWithoutAssistiveTechnology) {
  std::vector<std::string> said;
  qt::AnnouncerOverride announcer([&said](std::string_view t, int) { said.emplace_back(t); },
                                  false);
  const ui::IMEP ime = make(0);
  ime->Show();
  type(ime, "x");
  EXPECT_EQ(ime->spoken.Val(), "");
  doubleCtrl(ime);
  vt::runLoopFor(1300);
  EXPECT_TRUE(said.empty());
}

TEST_F(Ime, DoubleCtrlAnnouncesAtOnce) {
  std::vector<std::string> said;
  qt::AnnouncerOverride announcer([&said](std::string_view t, int) { said.emplace_back(t); });
  const ui::IMEP ime = make(0);
  ime->Show();
  ime->buffer.Set("y");
  doubleCtrl(ime);
  // The doubled press is told 250 ms after the second one, well before the
  // resting text.
  ASSERT_TRUE(vt::runLoopUntil([&] { return !said.empty(); }, 900));
  EXPECT_EQ(said.front(), "入力 y; 数式 y");
}

}  // namespace

namespace {

// The sum a + ? + c laid out, with its node map.
class ImePosition : public Ime {
 protected:
  // The order matters: the nodes need their sizes from Layout before the map can give each one its
  // place.
  ImePosition() {
    root = ui::ParseExpr("(+ a ? c)").value;
    node = ui::ExprToNode2(root, nullptr);
    ui::Layout(*node, style.Val().FontPalette);
    map = ui::GenNodeMap(node);
  }
  // The map is keyed by the node itself, so the child is taken from the same root that was laid
  // out.
  const ui::NodeGeometry& at(int child) const { return map.at(root->children[child]); }

  ui::ExprP root;
  ui::NodeP node;
  ui::NodeMap map;
};

TEST_F(ImePosition, UnderTheSelectionOrTheCaret) {
  const ui::ExprP a = root->children[0], blank = root->children[1], c = root->children[2];
  struct row {
    std::string what;
    ui::Cursors cursors;
    qt::Point expected;
  };
  // Each row gives the two cursors and the selection as a parent with child indices, or as a whole
  // node. With children 1 and 2 selected, the point lies under the left edge of child 1, although
  // the moving cursor stands on the right of child 2.
  const std::vector<row> rows = {
      {"left of a", ui::CollapsedCursors({false, a}), {at(0).lx(), at(0).hy()}},
      {"right of c", ui::CollapsedCursors({true, c}), {at(2).rx(), at(2).hy()}},
      {"on the blank", ui::CollapsedCursors({false, blank}), {at(1).cx(), at(1).hy()}},
      {"the selected c and blank",
       {{true, c}, {false, blank}, {root, {1, 2}, nullptr}},
       {at(1).lx(), at(1).hy()}},
      {"the whole root",
       {{true, c}, {false, a}, {nullptr, {0}, root}},
       {map.at(root).lx(), map.at(root).hy()}},
  };
  for (const row& r : rows)
    EXPECT_EQ(ui::positionFromCursors(root, r.cursors, map), r.expected) << r.what;
  // A newly made blank looks like the one in the sum but is another node, so the map has no entry
  // for it and the point falls back to the origin.
  EXPECT_EQ(ui::positionFromCursors(root, ui::CollapsedCursors({false, ui::ExprBlank()}), map),
            (qt::Point{0, 0}))
      << "a node not drawn";
}

TEST_F(ImePosition, BelowTheEditorsCaretOnTheScreen) {
  const qt::Widget view = Make("QWidget");
  vt::resizeWidget(view.ptr, 600, 200);
  vt::showWidget(view.ptr);
  // The padding moves the drawing 35 to the right and 25 down, and the scroll is zero, so a node
  // at (x, y) appears at (x + 35, y + 25) in the view.
  const ui::ScrollView sv{view, qt::UseState<ui::NodeP>(node, {}, pkg),
                          qt::UseState<ui::Pad>(ui::Pad{35, 25, 35, 25}, {}, pkg),
                          qt::UseState<ui::Scroll>({}, {}, pkg)};
  const auto cursors = qt::UseState(ui::CollapsedCursors({true, root->children[2]}), {}, pkg);
  const ui::IME_Position below =
      ui::BelowCursorP(sv, qt::UseState(root, {}, pkg), cursors, qt::UseState(map, {}, pkg));
  // The caret's rectangle: the popup opens below it, or above it.
  const qt::Point top = view.MapToGlobal(35 + at(2).rx(), 25 + at(2).y);
  // A caret has no width, and its height is that of the node it stands on, rounded to a whole
  // pixel.
  EXPECT_EQ(below(), (qt::Rect{top.x, top.y, 0, std::round(at(2).node->height)}));
  EXPECT_EQ(ui::FromSelectionR(qt::UseState(root, {}, pkg), cursors)(), nullptr)
      << "nothing selected";
}

}  // namespace
