#pragma once
// Widget records: one plain struct per form, whose fields are widget
// handles named after the form's children. Each record type carries a table
// of its fields (name, kind, member), made by one macro beside it:
//
//   struct AboutWidgets {
//     qt::Label Version;
//     qt::PushButton Close;
//   };
//   ZENTRIVO_WIDGET_RECORD(AboutWidgets, Version, Close)
//
// A field binds the descendant whose object name is the field's name with
// its first character in lower case ("Close" binds "close"), and only when
// that child's class is exactly "Q" followed by the field's kind ("Close"
// wants a "QPushButton": a subclass or a relative does not do). A field
// named "_" keeps a place and is never bound.

#include <cstddef>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>

#include "qt/controls.h"
#include "qt/menu.h"
#include "qt/object.h"
#include "qt/status_bar.h"
#include "qt/tool_bar.h"
#include "qt/widget.h"
#include "util/error.h"

namespace qt {

// The name of a widget kind: its toolkit class without the leading "Q". A
// type without one is no widget kind and cannot be a field.
template <class K>
struct widgetKind;
#define ZENTRIVO_WIDGET_KIND(K)                  \
  template <>                                    \
  struct widgetKind<K> {                         \
    static constexpr std::string_view name = #K; \
  };
ZENTRIVO_WIDGET_KIND(Widget)
ZENTRIVO_WIDGET_KIND(Label)
ZENTRIVO_WIDGET_KIND(LineEdit)
ZENTRIVO_WIDGET_KIND(PlainTextEdit)
ZENTRIVO_WIDGET_KIND(TextBrowser)
ZENTRIVO_WIDGET_KIND(CheckBox)
ZENTRIVO_WIDGET_KIND(RadioButton)
ZENTRIVO_WIDGET_KIND(ComboBox)
ZENTRIVO_WIDGET_KIND(SpinBox)
ZENTRIVO_WIDGET_KIND(DoubleSpinBox)
ZENTRIVO_WIDGET_KIND(Slider)
ZENTRIVO_WIDGET_KIND(PushButton)
ZENTRIVO_WIDGET_KIND(ToolButton)
ZENTRIVO_WIDGET_KIND(Menu)
ZENTRIVO_WIDGET_KIND(MenuBar)
ZENTRIVO_WIDGET_KIND(ToolBar)
ZENTRIVO_WIDGET_KIND(StatusBar)
#undef ZENTRIVO_WIDGET_KIND

// One entry of a record's field table.
template <class R, class K>
struct widgetField {
  std::string_view name;
  K R::*member;
};

// The name of the child a field binds: the first character in lower case
// (its simple Unicode mapping), the rest unchanged.
std::string childName(std::string_view fieldName);

// Binds the child to the field (the handle inside the field's kind) when
// the child's class is "Q" + kind; else "class not matching: ACTUAL
// (EXPECTED)".
util::Err reflectAssignSelf(Object child, std::string_view kind, Object* field);
// Looks the child up among all descendants of the window, direct children
// first: "child Object NAME not found"; a mismatch of its class comes back
// as "child NAME: " around reflectAssignSelf's error, which is its cause.
util::Err reflectAssignChild(Object window, std::string_view childName, std::string_view kind,
                             Object* field);

// Fills the record's fields in declaration order, placeholders skipped,
// and stops at the first error; the fields after it stay null.
template <class R>
util::Err reflectAssignChildren(Object window, R& record) {
  util::Err err;
  std::apply(
      [&](const auto&... field) {
        [[maybe_unused]] auto one = [&](const auto& f) {
          if (err || f.name == "_") return;
          using K = std::remove_cvref_t<decltype(record.*f.member)>;
          err = reflectAssignChild(window, childName(f.name), widgetKind<K>::name,
                                   &static_cast<Object&>(record.*f.member));
        };
        (one(field), ...);
      },
      widgetFieldsOf(static_cast<const R*>(nullptr)));
  return err;
}

}  // namespace qt

// The field table of a record type, as a function found by argument-
// dependent lookup in the record's own namespace, so the macro serves in
// any namespace. Every field must be listed: a record whose size is not
// that of its listed handles does not compile.
#define ZENTRIVO_WIDGET_RECORD(Record, ...)                                                      \
  [[maybe_unused]] inline constexpr auto widgetFieldsOf(const Record*) {                         \
    static_assert(std::is_empty_v<Record> ||                                                     \
                      sizeof(Record) == sizeof(::qt::Object) *                                   \
                                            std::tuple_size_v<decltype(std::make_tuple(          \
                                                ZENTRIVO_WIDGET_FIELDS_(Record, __VA_ARGS__)))>, \
                  "every field of " #Record " must be listed");                                  \
    return std::make_tuple(ZENTRIVO_WIDGET_FIELDS_(Record, __VA_ARGS__));                        \
  }

// The list "widgetField{"A", &R::A}, ..." of the names given, through the
// usual rescanning trick for a macro applied to each argument.
#define ZENTRIVO_WIDGET_FIELDS_(Record, ...) \
  __VA_OPT__(ZENTRIVO_EXPAND_(ZENTRIVO_FIELD_EACH_(Record, __VA_ARGS__)))
#define ZENTRIVO_FIELD_EACH_(Record, name, ...)                           \
  ::qt::widgetField<Record, std::remove_cvref_t<decltype(Record::name)>>{ \
      #name,                                                              \
      &Record::name} __VA_OPT__(, ZENTRIVO_FIELD_AGAIN_ ZENTRIVO_PARENS_(Record, __VA_ARGS__))
#define ZENTRIVO_FIELD_AGAIN_() ZENTRIVO_FIELD_EACH_
#define ZENTRIVO_PARENS_ ()
// 4^3 rescans: records of up to 64 fields.
#define ZENTRIVO_EXPAND_(...) \
  ZENTRIVO_EXPAND3_(ZENTRIVO_EXPAND3_(ZENTRIVO_EXPAND3_(ZENTRIVO_EXPAND3_(__VA_ARGS__))))
#define ZENTRIVO_EXPAND3_(...) \
  ZENTRIVO_EXPAND2_(ZENTRIVO_EXPAND2_(ZENTRIVO_EXPAND2_(ZENTRIVO_EXPAND2_(__VA_ARGS__))))
#define ZENTRIVO_EXPAND2_(...) \
  ZENTRIVO_EXPAND1_(ZENTRIVO_EXPAND1_(ZENTRIVO_EXPAND1_(ZENTRIVO_EXPAND1_(__VA_ARGS__))))
#define ZENTRIVO_EXPAND1_(...) __VA_ARGS__
