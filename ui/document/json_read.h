#pragma once
// Pieces shared by the strict readers of the program's JSON files (the
// document, settings.json, info.json): type failures, integers that must
// fit their field exactly, and failures placed at the member they concern.

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "util/error.h"

namespace ui {

// "expect <what>".
util::Err ExpectError(std::string_view what);

// The failure one level further out: placed under the member or the "[i]"
// element, so that its text reads "graph_list[0].items[2].color: expect string".
util::Err PlaceError(std::string_view segment, util::Err err);
std::string IndexSegment(std::size_t i);

// An integer of the field's type: a fraction or an exponent form ("8.0",
// "1e1") is "expect integer", a value it cannot hold "integer out of range",
// anything else "expect number". J is either tree type of the JSON library.
template <class Int, class J>
util::Err ReadInteger(const J& j, Int& out) {
  if (j.is_number_float()) return ExpectError("integer");
  if (!j.is_number_integer()) return ExpectError("number");
  bool fits;
  if (j.is_number_unsigned()) {
    fits = j.template get<std::uint64_t>() <=
           static_cast<std::uint64_t>(std::numeric_limits<Int>::max());
  } else {
    const std::int64_t n = j.template get<std::int64_t>();
    fits = n >= static_cast<std::int64_t>(std::numeric_limits<Int>::min()) &&
           n <= static_cast<std::int64_t>(std::numeric_limits<Int>::max());
  }
  if (!fits) return util::MakeError("integer out of range");
  out = static_cast<Int>(j.template get<std::int64_t>());
  return nullptr;
}

}  // namespace ui
