/*
 * Binds the fields of a widget record to the native children they are named after. A field name
 * becomes a child name through childName, reflectAssignChild finds that descendant, and
 * reflectAssignSelf compares its class before writing the handle. Failures come back as errors,
 * null meaning success, and the field is written only when the class matches.
 */
#include "qt/widget_record.h"

#include <locale.h>
#include <wctype.h>

#include <memory>
#include <utility>

#include "util/utf8.h"

namespace qt {

namespace {

// "child NAME: " and its cause's text; the cause stays reachable.
class childError final : public util::Failure {
 public:
  childError(std::string name, util::Err cause)
      : name_(std::move(name)), cause_(std::move(cause)) {}
  std::string Error() const override { return "child " + name_ + ": " + cause_->Error(); }
  util::Err Cause() const override { return cause_; }

 private:
  std::string name_;
  util::Err cause_;
};

char32_t lowerCase(char32_t c) {
  if (c < 0x80) return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c;
  // The C library's Unicode tables, whatever the process's locale.
  static const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{});
  // Without that locale, letters outside ASCII stay as they are.
  if (!utf8) return c;
  return static_cast<char32_t>(towlower_l(static_cast<wint_t>(c), utf8));
}

}  // namespace

std::string childName(std::string_view fieldName) {
  const util::Decoded first = util::DecodeUtf8(fieldName);
  if (first.width == 0) return {};
  std::string name;
  util::AppendUtf8(name, lowerCase(first.c));
  // Continues after the whole first character, not the first byte: in "Élan" it takes two bytes,
  // so "lan" follows "é".
  name.append(fieldName.substr(first.width));
  return name;
}

util::Err reflectAssignSelf(Object child, std::string_view kind, Object* field) {
  const std::string actual = child.className();
  std::string expected = "Q";
  expected += kind;
  if (actual != expected) {
    return util::MakeError("class not matching: " + actual + " (" + expected + ")");
  }
  *field = child;
  return nullptr;
}

util::Err reflectAssignChild(Object window, std::string_view childName, std::string_view kind,
                             Object* field) {
  const std::optional<Object> child = window.findChild(childName);
  if (!child) return util::MakeError("child Object " + std::string(childName) + " not found");
  if (util::Err err = reflectAssignSelf(*child, kind, field)) {
    // For a tool button bound to a PushButton field "Close" the text is "child close: class not
    // matching: QToolButton (QPushButton)".
    return std::make_shared<childError>(std::string(childName), std::move(err));
  }
  return nullptr;
}

}  // namespace qt
