#pragma once
// The typeset fields on real widgets (offscreen): a shown window holding a
// labelled plain widget that takes the focus, and the style the fields
// draw with.

#include <string>

#include "bridge/testing/events.h"
#include "bridge/testing/loop.h"
#include "bridge/testing/objects.h"
#include "bridge/varnel.h"
#include "qt/glyph_run.h"
#include "qt/state.h"
#include "qt/widget_fixture.h"
#include "ui/typeset/colorpalette.h"
#include "ui/typeset/embedded_fonts.h"
#include "ui/typeset/fontpalette.h"
#include "ui/typeset/style.h"

namespace fieldtest {

namespace vt = varnel_testing;

class FieldTest : public qttest::WidgetTest {
 protected:
  FieldTest() {
    ui::Style s;
    s.FontPalette = ui::LoadFontPalette(20, 1, qt::Font{"IPAGothic", 15, 0, 400}, pkg);
    s.ColorPalette = ui::DefaultColorPalette();
    s.ImeInputFont =
        qt::CreateRawFont(ui::EmbeddedFontBytes(ui::EmbeddedFont::InputPopup), 24, pkg);
    style = qt::UseState<ui::Style>(s, {}, pkg);
    field.setPropInt("focusPolicy", 0xb);  // Qt::StrongFocus
    vt::setBuddy(label.ptr, field.ptr);
    label.setPropString("text", "欄");
    vt::resizeWidget(top.ptr, 600, 300);
    field.Move(20, 40);
    field.Resize(200, 60);
    vt::showWidget(top.ptr);
  }

  void focus() { ASSERT_TRUE(vt::focusWidget(field.ptr)); }
  // A key with its release, to the focused field's window.
  void key(int k, int modifiers = 0, const std::string& text = "") {
    vt::pressKey(field.ptr, k, modifiers, text);
    vt::releaseKey(field.ptr, k, modifiers, text);
    vt::processPendingEvents();
  }
  void click(int button, int x = 10, int y = 10) {
    vt::sendMouse(field.ptr, vt::MouseAction::Press, button, x, y);
    vt::sendMouse(field.ptr, vt::MouseAction::Release, button, x, y);
    vt::processPendingEvents();
  }
  int minWidth() const { return field.getPropInt("minimumWidth"); }
  int minHeight() const { return field.getPropInt("minimumHeight"); }

  qt::State<ui::Style> style;
  qt::Widget top = Make("QWidget");
  qt::Widget label = Make("QLabel", top);
  qt::Widget field = Make("QWidget", top);
};

}  // namespace fieldtest
