#pragma once
// Sexagesimal angles: a number of seconds (of arc, "AS", or of right
// ascension, "sRA") split into degrees or hours, minutes, seconds and the
// digits of the fraction of a second, and joined again.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/expr/expr_quantity.h"

namespace ui {

struct angle60 {
  std::string int3600;  // whole degrees or hours
  std::string int60;    // whole minutes, 0 to 59
  std::string int1;     // whole seconds, 0 to 59
  std::string decimal;  // fraction digits of the second without trailing zeros, or "0"
  friend bool operator==(const angle60&, const angle60&) = default;
};

// The split of a number text of seconds; none unless its decimal exponent is
// -3 to 7 and the whole degrees or hours are at most 1000.
std::optional<angle60> getAngle60(std::string_view seconds);

struct angleQuantity {
  std::string number;            // the number of seconds, as format writes it
  std::vector<unitPartQ> parts;  // the one part (unit, "1", "1")
  bool ok = false;
};
// whole × 3600 + minutes × 60 + seconds + 0.fraction in decimal arithmetic;
// not ok when a field does not load exactly, the arithmetic is undefined or
// the total is negative.
angleQuantity angle60qty(const angle60& a, std::string_view unit);

}  // namespace ui
