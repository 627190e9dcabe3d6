#pragma once
// The primitive parsers. Each computes its description once, when built; on
// failure it consumes nothing and fails, not vitally, with
// "expect <description> at position [%d]" at the unchanged position. Text
// values are views into the parsed text.

#include <string>
#include <string_view>
#include <vector>

#include "util/parser.h"

namespace util {

// The literal, bytewise; described by the quoted literal.
Parser<Unit> StrP(std::string_view literal);
// One character of the set; described as chars("set").
Parser<char32_t> CharsP(std::string_view set);
// The first key, in list order, that the text starts with, even when a later
// key is longer; described by the quoted keys joined by ",".
Parser<std::string_view> KeysP(std::vector<std::string> keys);
// The leftmost-first match of the pattern at the current position; described
// as pattern("pattern"). The pattern is compiled (or found in the cache) here.
Parser<std::string_view> RegexP(std::string_view pattern);

}  // namespace util
