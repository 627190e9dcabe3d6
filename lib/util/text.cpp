/*
 * Cuts, matches, trims and parses texts, returning views where a part of the argument is enough.
 * The splitters share forEachPart, which hands parts to a callback that can stop it; MatchPrefix
 * and MatchSuffix add a length test to MatchStart and MatchEnd. Returned views are valid only as
 * long as the argument's text.
 */
#include "util/text.h"

#include <charconv>
#include <system_error>

#include "util/utf8.h"

namespace util {

std::pair<char32_t, bool> FirstChar(std::string_view s) {
  if (s.empty()) return {ReplacementChar, false};
  return {DecodeUtf8(s).c, true};
}

// Decided by the width of the first character against the whole text, so a
// text whose first character takes several bytes still counts every character.
std::pair<char32_t, bool> Char(std::string_view s) {
  const Decoded d = DecodeUtf8(s);
  if (s.empty() || d.width != s.size()) return {ReplacementChar, false};
  return {d.c, true};
}

bool OneChar(std::string_view s) {
  return s.empty() || DecodeUtf8(s).width == s.size();
}

// No decoding is needed: in UTF-8 a byte from 0x80 up occurs only in longer characters or as an
// invalid byte, which counts as U+FFFD.
bool ASCII(std::string_view s) {
  for (char b : s) {
    if (static_cast<unsigned char>(b) >= 0x80) return false;
  }
  return true;
}

std::string Repeat(char32_t c, std::int64_t n) {
  std::string one, out;
  AppendUtf8(one, c);
  if (n <= 0) return out;
  out.reserve(one.size() * static_cast<std::size_t>(n));
  for (std::int64_t i = 0; i < n; ++i) out += one;
  return out;
}

namespace {

// Calls part(p) for every part of s split at sep, in order, until it returns
// false.
template <class F>
void forEachPart(std::string_view s, std::string_view sep, F part) {
  if (sep.empty()) {
    for (std::size_t i = 0; i < s.size();) {
      const std::size_t w = DecodeUtf8(s, i).width;
      if (!part(s.substr(i, w))) return;
      i += w;
    }
    return;
  }
  // Split at ",", the text "a,b," gives "a", "b" and "". The last part is whatever follows the
  // final separator, so an empty s gives one empty part.
  for (;;) {
    const std::size_t at = s.find(sep);
    if (at == std::string_view::npos) {
      part(s);
      return;
    }
    if (!part(s.substr(0, at))) return;
    s.remove_prefix(at + sep.size());
  }
}

}  // namespace

void SplitTo(std::span<std::string_view> out, std::string_view s, std::string_view sep) {
  std::size_t i = 0;
  forEachPart(s, sep, [&](std::string_view p) {
    if (i >= out.size()) return false;
    out[i++] = p;
    return true;
  });
}

std::pair<std::string_view, std::string_view> Split2(std::string_view s, std::string_view sep) {
  std::string_view parts[2];
  SplitTo(parts, s, sep);
  return {parts[0], parts[1]};
}

std::vector<std::string_view> SplitList(std::string_view s, std::string_view sep) {
  std::vector<std::string_view> parts;
  // forEachPart would hand over one empty part for a non-empty sep.
  if (s.empty()) return parts;
  forEachPart(s, sep, [&](std::string_view p) {
    parts.push_back(p);
    return true;
  });
  return parts;
}

void TrimLeftZeros(std::string* p) {
  // For "007" first is 2, which leaves "7"; "000" and an empty text both find nothing and become
  // "0".
  const std::size_t first = p->find_first_not_of('0');
  if (first == std::string::npos) {
    p->assign(1, '0');
  } else {
    p->erase(0, first);
  }
}

void TrimRightZeros(std::string* p) {
  // In "1500" the last other digit is at 1, which leaves "15".
  const std::size_t last = p->find_last_not_of('0');
  if (last == std::string::npos) {
    p->assign(1, '0');
  } else {
    p->erase(last + 1);
  }
}

std::pair<std::string_view, bool> MatchStart(std::string_view s, std::string_view prefix) {
  if (!s.starts_with(prefix)) return {{}, false};
  return {s.substr(prefix.size()), true};
}

std::pair<std::string_view, bool> MatchPrefix(std::string_view s, std::string_view prefix) {
  // An s equal to prefix, which MatchStart accepts with an empty rest, fails here.
  if (s.size() <= prefix.size()) return {{}, false};
  return MatchStart(s, prefix);
}

std::pair<std::string_view, bool> MatchEnd(std::string_view s, std::string_view suffix) {
  if (!s.ends_with(suffix)) return {{}, false};
  return {s.substr(0, s.size() - suffix.size()), true};
}

std::pair<std::string_view, bool> MatchSuffix(std::string_view s, std::string_view suffix) {
  if (s.size() <= suffix.size()) return {{}, false};
  return MatchEnd(s, suffix);
}

std::tuple<std::string_view, std::string_view, bool> MatchSuffixN(std::string_view s, char32_t c) {
  std::string one;
  AppendUtf8(one, c);
  if (s.size() <= one.size() || !s.ends_with(one)) return {{}, {}, false};
  // Only one copy of c was compared with the length, so "000" with '0' gives ("", "000", true)
  // while "0" alone fails. The loop's first condition keeps end - one.size() from wrapping.
  std::size_t end = s.size();
  while (end >= one.size() && s.substr(end - one.size(), one.size()) == one) end -= one.size();
  return {s.substr(0, end), s.substr(end), true};
}

std::string Int64String(std::int64_t n) {
  return std::to_string(n);
}

Result<std::int64_t> ParseInt64(std::string_view s) {
  std::string_view digits = s;
  bool negative = false;
  if (!digits.empty() && (digits[0] == '+' || digits[0] == '-')) {
    negative = digits[0] == '-';
    digits.remove_prefix(1);
  }
  // from_chars takes no sign of its own here: a second sign is a syntax error.
  const bool syntax = !digits.empty() && digits.find_first_not_of("0123456789") == digits.npos;
  if (!syntax) return {0, MakeError("parsing \"" + std::string(s) + "\": invalid syntax")};
  std::uint64_t magnitude = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
  // The negative range reaches one further: 9223372036854775808 is accepted only with a minus
  // sign.
  const std::uint64_t limit = negative ? std::uint64_t{1} << 63 : (std::uint64_t{1} << 63) - 1;
  // from_chars leaves magnitude at 0 when the number exceeds 64 bits, so ec must be tested too.
  if (ec == std::errc::result_out_of_range || magnitude > limit) {
    return {0, MakeError("parsing \"" + std::string(s) + "\": value out of range")};
  }
  // Negated while unsigned, as 2^63 has no positive int64 form: 0 - 2^63 wraps to 2^63, which
  // converts to the lowest value.
  const auto value =
      negative ? static_cast<std::int64_t>(0 - magnitude) : static_cast<std::int64_t>(magnitude);
  return {value, nullptr};
}

}  // namespace util
