#pragma once
// Small text helpers with exact edge behaviour. Texts are UTF-8; "character"
// means a code point, an invalid byte counting as one U+FFFD character. Results
// that are parts of an argument are views into it.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "util/error.h"

namespace util {

// (first character, true); (U+FFFD, false) for an empty text.
std::pair<char32_t, bool> FirstChar(std::string_view s);
// (the character, true) when s is exactly one character, else (U+FFFD, false).
std::pair<char32_t, bool> Char(std::string_view s);
// Whether s holds at most one character.
bool OneChar(std::string_view s);
inline bool MultiChar(std::string_view s) {
  return !OneChar(s);
}
// Whether every character is at most U+007F.
bool ASCII(std::string_view s);
// n copies of c; empty for n <= 0.
std::string Repeat(char32_t c, std::int64_t n);

// Splits s at every occurrence of sep (an empty sep splits between
// characters) and stores part i into out[i] while both exist; the other
// outputs keep their values and surplus parts are dropped.
void SplitTo(std::span<std::string_view> out, std::string_view s, std::string_view sep);
// The first two parts; (s, "") when sep does not occur.
std::pair<std::string_view, std::string_view> Split2(std::string_view s, std::string_view sep);
// All parts; an empty list for an empty s (not one empty part).
std::vector<std::string_view> SplitList(std::string_view s, std::string_view sep);

// Drop leading (trailing) "0" characters in place; "0" when nothing remains.
void TrimLeftZeros(std::string* p);
void TrimRightZeros(std::string* p);

// (s without prefix, true) when s starts with prefix, else ("", false).
std::pair<std::string_view, bool> MatchStart(std::string_view s, std::string_view prefix);
// Like MatchStart, but only when s is strictly longer than prefix.
std::pair<std::string_view, bool> MatchPrefix(std::string_view s, std::string_view prefix);
// (s without suffix, true) when s ends with suffix, else ("", false).
std::pair<std::string_view, bool> MatchEnd(std::string_view s, std::string_view suffix);
// Like MatchEnd, but only when s is strictly longer than suffix.
std::pair<std::string_view, bool> MatchSuffix(std::string_view s, std::string_view suffix);
// When s is strictly longer than c and ends with it: (s without all its
// trailing copies of c, those copies, true); else ("", "", false).
std::tuple<std::string_view, std::string_view, bool> MatchSuffixN(std::string_view s, char32_t c);

std::string Int64String(std::int64_t n);
// A decimal integer with an optional sign that fits 64 bits; otherwise an
// error naming the text and whether its syntax or its range is wrong.
Result<std::int64_t> ParseInt64(std::string_view s);

}  // namespace util
