/*
 * Finds a form's text by name in the compiled-in table; an unknown name panics, so callers need
 * not check the result.
 */
#include "ui/forms/forms.h"

#include <optional>
#include <span>
#include <string_view>

#include "util/named_table.h"
#include "util/panic.h"

namespace ui {

std::span<const util::NamedEntry> embeddedForms();

std::string_view Form(std::string_view name) {
  const std::optional<std::string_view> found = util::LookupNamed(embeddedForms(), name);
  if (!found) util::Panic("invalid argument");
  return *found;
}

}  // namespace ui
