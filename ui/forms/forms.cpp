#include "ui/forms/forms.h"

#include <algorithm>
#include <span>
#include <utility>

#include "util/panic.h"

namespace ui {

std::span<const std::pair<std::string_view, std::string_view>> embeddedForms();

std::string_view Form(std::string_view name) {
  const auto forms = embeddedForms();
  const auto it =
      std::lower_bound(forms.begin(), forms.end(), name,
                       [](const auto& entry, std::string_view n) { return entry.first < n; });
  if (it == forms.end() || it->first != name) util::Panic("invalid argument");
  return it->second;
}

}  // namespace ui
