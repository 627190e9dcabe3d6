#pragma once
// The text of a quantity leaf: "$", the unsigned number, then per unit part
// "$", the unit name, ",", the exponent's numerator and ",", its denominator
// ("$9.81$m,1,1$s,-2,1"). A unit alone is the number "1.0" with its parts.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ui {

struct unitPartQ {
  std::string name;
  std::string numerator;
  std::string denominator;
  friend bool operator==(const unitPartQ&, const unitPartQ&) = default;
};

// The pattern of a whole quantity text.
inline constexpr std::string_view kQuantityPattern =
    R"(\$[0-9]+(\.[0-9]+)?([eE][\+\-]?[0-9]+)?(\$[A-Za-z_]+,\-?[0-9]+,[0-9]+)*)";

// Whether the text is a quantity text as a whole.
bool isQuantityText(std::string_view text);

// A text that does not match the pattern is a programming error ("invalid
// argument"): callers pass only numbers and parts of their own making.
std::string encodeQuantity(std::string_view number, const std::vector<unitPartQ>& parts);
// The number and the parts; a text not starting with "$" is "invalid
// argument". Missing fields of a part are empty, surplus ones dropped.
std::pair<std::string, std::vector<unitPartQ>> decodeQuantity(std::string_view text);

}  // namespace ui
