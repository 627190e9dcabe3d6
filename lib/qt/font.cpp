/*
 * Converts fonts between three forms: the value Font, its JSON object and the four arguments of
 * the bridge. Reading JSON goes through member, which finds a key or sets the error, and readInt,
 * which adds the check of type and range; the first failure ends the reading.
 */
#include "qt/font.h"

#include <limits>
#include <nlohmann/json.hpp>
#include <string_view>

#include "qt/native_text.h"

namespace qt {

FontStyle NormalS() {
  return QtFontStyle_Normal;
}

FontWeight NormalW() {
  return 400;  // the bridge's scale, not the toolkit's own
}

void Font::MarshalJSONTo(nlohmann::json& out) const {
  out = nlohmann::json{{"family", Family}, {"size", Size}, {"style", Style}, {"weight", Weight}};
}

namespace {

const nlohmann::json* member(const nlohmann::json& in, std::string_view key, util::Err& err) {
  const auto it = in.find(key);
  if (it == in.end()) {
    err = util::MakeError("font: missing \"" + std::string(key) + "\"");
    return nullptr;
  }
  return &*it;
}

util::Err readInt(const nlohmann::json& in, std::string_view key, std::int32_t& out) {
  util::Err err;
  const nlohmann::json* v = member(in, key, err);
  if (!v) return err;
  // Non-negative numbers are read as unsigned, negative ones as signed.
  std::int64_t n = 0;
  bool fits = false;
  if (v->is_number_unsigned()) {
    const auto u = v->get<std::uint64_t>();
    // Compared while still 64 bits wide: 2147483647 fits, 2147483648 does not and ends in the
    // error below instead of wrapping to a negative number.
    fits = u <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max());
    n = static_cast<std::int64_t>(fits ? u : 0);
  } else if (v->is_number_integer()) {
    n = v->get<std::int64_t>();
    fits = n >= std::numeric_limits<std::int32_t>::min();
  }
  if (fits) {
    out = static_cast<std::int32_t>(n);
    return nullptr;
  }
  // A fraction such as 12.5 matches neither branch and lands here, as does an integer outside 32
  // bits.
  return util::MakeError("font: \"" + std::string(key) + "\" is not an integer");
}

}  // namespace

util::Err Font::UnmarshalJSONFrom(const nlohmann::json& in) {
  if (!in.is_object()) return util::MakeError("font: expect object");
  // Filled aside and moved into place only after the last member has been read, so a failure
  // halfway cannot leave a mix of old and new values.
  Font f;
  util::Err err;
  const nlohmann::json* family = member(in, "family", err);
  if (!family) return err;
  if (!family->is_string()) return util::MakeError("font: \"family\" is not a text");
  f.Family = family->get<std::string>();
  if ((err = readInt(in, "size", f.Size))) return err;
  if ((err = readInt(in, "style", f.Style))) return err;
  if ((err = readInt(in, "weight", f.Weight))) return err;
  *this = std::move(f);
  return nullptr;
}

// The result borrows its family string from pkg, so it must be used before that scope is disposed.
nativeFont loadFont(const Font& font, const Pkg& pkg) {
  return {makeString(font.Family, pkg), font.Size, font.Style, font.Weight};
}

Font storeFont(_QtString* family, int size, int style, int weight) {
  return Font{consumeString(family), size, style, weight};
}

}  // namespace qt
