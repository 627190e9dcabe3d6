#pragma once
// The lexical rules of the S-expression form (ng/text/sexpr.h), shared by its
// reader, its printer and its declarations.

#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "ng/store/frac64.h"
#include "ng/store/int32.h"
#include "ng/store/symbol_code.h"
#include "ng/text/sexpr.h"

namespace ng::sexpr {

constexpr bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}
// Ends an unquoted atom.
constexpr bool IsDelimiter(char c) {
  return IsBlank(c) || c == '(' || c == ')' || c == '[' || c == ']' || c == '"' || c == ';';
}
constexpr bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// An optional "-" and digits only.
constexpr bool IsIntegerText(std::string_view t) {
  if (t.starts_with('-')) t.remove_prefix(1);
  if (t.empty()) return false;
  for (const char c : t) {
    if (!IsDigit(c)) return false;
  }
  return true;
}

// An engine integer (-2147483647 to 2147483647) written as IsIntegerText.
inline std::optional<std::int32_t> ParseInteger(std::string_view t) {
  if (!IsIntegerText(t)) return std::nullopt;
  std::int64_t v = 0;
  const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  if (ec != std::errc() || end != t.data() + t.size() || !IsInt32(v)) return std::nullopt;
  return static_cast<std::int32_t>(v);
}

// Numbers start with a digit, or with a sign or point before a digit or point.
constexpr bool LooksNumeric(std::string_view t) {
  if (t.empty()) return false;
  if (IsDigit(t[0])) return true;
  return (t[0] == '-' || t[0] == '+' || t[0] == '.') && t.size() > 1 &&
         (IsDigit(t[1]) || t[1] == '.');
}

// A number that is not an integer: it has a point or an exponent.
constexpr bool IsDecimalText(std::string_view t) {
  return t.find_first_of(".eE") != std::string_view::npos;
}

// An unquoted name may not start like a number, a raw code or a flag.
constexpr bool IsNameStart(std::string_view t) {
  if (t.empty()) return false;
  const char c = t[0];
  return !IsDigit(c) && c != '#' && c != '+' && c != '-' && c != '.' && c != '!';
}

// The trailing "_digits" of a text, or empty.
constexpr std::string_view TrailingSubscripts(std::string_view t) {
  const std::size_t bar = t.rfind('_');
  if (bar == std::string_view::npos || bar + 1 == t.size()) return {};
  const std::string_view digits = t.substr(bar + 1);
  for (const char c : digits) {
    if (!IsDigit(c)) return {};
  }
  return digits;
}

// An atom cut into its name (or number or code), subscript digits and flag.
struct AtomParts {
  std::string_view Name;
  std::string_view Subscripts;
  bool Flagged = false;
  bool Valid = true;
};

inline AtomParts SplitAtom(const Sexpr& atom) {
  AtomParts out;
  if (atom.Quoted) {
    out.Name = atom.Text;
    std::string_view s = atom.Suffix;
    if (s.ends_with('!')) {
      out.Flagged = true;
      s.remove_suffix(1);
    }
    if (!s.empty()) {
      out.Subscripts = s.substr(1);
      out.Valid = s[0] == '_' && !out.Subscripts.empty() && TrailingSubscripts(s) == out.Subscripts;
    }
    return out;
  }
  std::string_view t = atom.Text;
  if (t.size() > 1 && t.ends_with('!')) {
    out.Flagged = true;
    t.remove_suffix(1);
  }
  out.Name = t;
  if (IsNameStart(t)) {
    out.Subscripts = TrailingSubscripts(t);
    if (!out.Subscripts.empty()) out.Name = t.substr(0, t.size() - out.Subscripts.size() - 1);
  }
  return out;
}

// A base written with an optional exponent, "L", "T^-1", "L^3/2".
struct Power {
  std::string_view Base;
  Frac64 Exponent = OneF();
};
inline std::optional<Power> ParsePower(std::string_view t) {
  const std::size_t hat = t.find('^');
  if (hat == std::string_view::npos) return t.empty() ? std::nullopt : std::optional(Power{t});
  const std::string_view base = t.substr(0, hat), e = t.substr(hat + 1);
  const std::size_t bar = e.find('/');
  const auto n = ParseInteger(e.substr(0, bar));
  const auto d = bar == std::string_view::npos ? std::optional<std::int32_t>(1)
                                               : ParseInteger(e.substr(bar + 1));
  if (base.empty() || !n || !d || *d == 0) return std::nullopt;
  return Power{base, ReduceF(*n, *d)};
}

// Whether a name must be quoted to read back as itself.
inline bool NeedsQuotes(std::string_view name) {
  if (!IsNameStart(name) || name == "e" || name == "i" || name == "pi") return true;
  if (!TrailingSubscripts(name).empty() || name.ends_with('!')) return true;
  for (const char c : name) {
    if (IsDelimiter(c) || c == '\\' || static_cast<unsigned char>(c) < 0x20) return true;
  }
  return false;
}

}  // namespace ng::sexpr
