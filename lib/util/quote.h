#pragma once
// Texts shown inside parser descriptions, between double quotes and escaped
// so that every character is visible.

#include <string>
#include <string_view>

namespace util {

// s between double quotes: '"' and '\' get a backslash; printable characters
// (letters, marks, numbers, punctuation, symbols and the ASCII space) stay as
// they are; \a \b \f \n \r \t \v for those controls; other characters below
// U+0020, U+007F and invalid bytes as \xNN; any other character as \uNNNN,
// or \UNNNNNNNN above U+FFFF; hex digits in lower case.
std::string Quote(std::string_view s);

}  // namespace util
