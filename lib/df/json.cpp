// JSON forms of decimals in documents and settings: a Real is one string of
// its standard text, a Complex one string "re|im".

#include <nlohmann/json.hpp>

#include "df/complex.h"
#include "df/text.h"

namespace df {

namespace {

constexpr std::string_view kExpectString = "expect string";

}  // namespace

// A document may hold a computed decimal that is not finite; failing here
// lets the caller decide instead of losing the document to a stop.
JsonError Real::MarshalJSONTo(nlohmann::json& out) const {
  if (Bad()) return "failed to encode decimal (real)";
  out = String();
  return std::nullopt;
}

JsonError Real::UnmarshalJSONFrom(const nlohmann::json& in) {
  if (!in.is_string()) return kExpectString;
  const auto r = parseExact(in.get_ref<const std::string&>());
  if (!r) return "failed to decode decimal (real)";
  *this = *r;
  return std::nullopt;
}

JsonError Complex::MarshalJSONTo(nlohmann::json& out) const {
  if (Bad()) return "failed to encode decimal (complex)";
  out = String();
  return std::nullopt;
}

JsonError Complex::UnmarshalJSONFrom(const nlohmann::json& in) {
  if (!in.is_string()) return kExpectString;
  const std::string_view s = in.get_ref<const std::string&>();
  constexpr std::string_view kFailed = "failed to decode decimal (complex)";
  const std::size_t bar = s.find('|');
  if (bar == std::string_view::npos) return kFailed;
  const auto x = parseExact(s.substr(0, bar));
  const auto y = parseExact(s.substr(bar + 1));
  if (!x || !y) return kFailed;
  *this = Complex{*x, *y};
  return std::nullopt;
}

}  // namespace df
