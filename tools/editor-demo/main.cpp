// A window with the three kinds of editor: a worksheet with its edit and
// expression menus in the menu bar, a formula field with its floating tool
// bar, and a read-only view. Clipboard, undo and the input popup work as in
// the program; nothing is evaluated.

#include <cstdio>
#include <string_view>

#include "qt/main_window.h"
#include "qt/glyph_run.h"
#include "qt/pkg.h"
#include "qt/toolkit.h"
#include "qt/window.h"
#include "ui/editor/editor.h"
#include "ui/expr/expr_text.h"
#include "ui/typeset/colorpalette.h"
#include "ui/typeset/embedded_fonts.h"
#include "ui/typeset/fontpalette.h"

namespace {

// Three plain widgets that take the focus, one above the other.
constexpr std::string_view kForm = R"(<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0">
 <class>EditorDemo</class>
 <widget class="QWidget" name="EditorDemo">
  <property name="geometry"><rect><x>0</x><y>0</y><width>800</width><height>600</height></rect></property>
  <property name="windowTitle"><string>editor-demo</string></property>
  <layout class="QVBoxLayout" name="layout">
   <item><widget class="QWidget" name="worksheet">
    <property name="focusPolicy"><enum>Qt::StrongFocus</enum></property>
    <property name="sizePolicy"><sizepolicy hsizetype="Expanding" vsizetype="Expanding"><horstretch>0</horstretch><verstretch>3</verstretch></sizepolicy></property>
   </widget></item>
   <item><spacer name="gap"><property name="orientation"><enum>Qt::Vertical</enum></property>
    <property name="sizeHint" stdset="0"><size><width>20</width><height>40</height></size></property></spacer></item>
   <item><widget class="QWidget" name="field">
    <property name="focusPolicy"><enum>Qt::StrongFocus</enum></property>
    <property name="minimumSize"><size><width>0</width><height>90</height></size></property>
   </widget></item>
   <item><widget class="QWidget" name="view">
    <property name="focusPolicy"><enum>Qt::StrongFocus</enum></property>
    <property name="minimumSize"><size><width>0</width><height>90</height></size></property>
   </widget></item>
  </layout>
 </widget>
</ui>
)";

// Hands on the value part of the parse result; main calls this with literal texts in prefix
// notation.
ui::ExprP parsed(std::string_view text) {
  return ui::ParseExpr(text).value;
}

}  // namespace

int main() {
  qt::Init();
  // Declared outside the inner block because it is returned after the block's locals, among them
  // the style state and the window handle, have been destroyed and qt::Dispose has been called.
  int code = 0;
  {
    auto [pkg, dispose] = qt::CreatePkg();
    ui::Style st;
    st.FontPalette = ui::LoadFontPalette(20, 1, std::nullopt, pkg);
    st.ColorPalette = ui::DefaultColorPalette();
    st.ImeInputFont =
        qt::CreateRawFont(ui::EmbeddedFontBytes(ui::EmbeddedFont::InputPopup), 24, pkg);
    // One state is made here and given to all three editors, so they share a single style.
    const qt::State<ui::Style> style = qt::UseState<ui::Style>(st, {}, pkg);

    const qt::Widget window = qt::loadWindowWidget(kForm, 0, {}, pkg);
    // The name must be one that kForm gives to a widget, because the result of the lookup is
    // dereferenced at once. Renaming a widget in the form means changing the calls below too.
    const auto child = [&](std::string_view name) {
      return qt::Widget(*window.findChild(name));
    };
    // pkg is a structured binding, which a lambda could not portably capture by name before C++20;
    // the init capture gives it an ordinary reference.
    const auto editor = [&, &pkg = pkg](ui::EditorType type, std::string_view text) {
      ui::Editor e;
      e.Type = type;
      e.InitExpr = parsed(text);
      e.Style = style;
      // Made anew in each call, so the editors do not share one set of actions.
      e.Actions = ui::CreateEditorActions(pkg);
      e.ToolBarPos = 0;
      return e;
    };
    // The worksheet opens with two entries, x = 1/2 and x + 1.
    const ui::Editor sheet = editor(ui::kEditorWorksheet, "(sheet (= x (/ 1 2)) (+ x 1))");
    ui::SetupEditor(child("worksheet"), pkg, sheet);
    ui::SetupEditor(child("field"), pkg, editor(ui::kEditorField, "(# x : 2)"));
    ui::SetupEditor(child("view"), pkg, editor(ui::kEditorReadOnly, "(+ a b)"));
    window.Show();
    // Typing goes to the worksheet from the start; the focus policy in kForm lets it take the
    // focus.
    child("worksheet").SetFocus();
    code = qt::Main();
    // The editors were set up with pkg, so it is released only after the event loop has returned.
    dispose();
  }
  qt::Dispose();
  return code;
}
