#pragma once
// Fonts as values: a family, a point size, a style and a weight, as the
// per-user settings store them and as the bridge takes them. The bridge
// clamps the size to 5..150 points, reads a style other than 0 (normal) and
// 1 (italic) as oblique, and maps the weight, clamped to 1..1000, in steps of
// 100 onto the toolkit's weights.

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "bridge/varnel.h"
#include "qt/pkg.h"
#include "util/error.h"

namespace qt {

using FontStyle = std::int32_t;
// On the scale 100..1000: 400 normal, 700 bold.
using FontWeight = std::int32_t;

// The style and weight of every font the program makes up itself.
FontStyle NormalS();
FontWeight NormalW();

struct Font {
  std::string Family;
  std::int32_t Size = 0;  // points
  FontStyle Style = 0;
  FontWeight Weight = 0;

  // {"family": text, "size", "style", "weight": integers}.
  void MarshalJSONTo(nlohmann::json& out) const;
  // Reads the object written above; a missing or mistyped member is a
  // failure that leaves the font unchanged.
  util::Err UnmarshalJSONFrom(const nlohmann::json& in);

  friend bool operator==(const Font&, const Font&) = default;
};

// The four arguments of the bridge's font functions; the family string is
// deleted with the scope given to loadFont.
struct nativeFont {
  _QtString* family = nullptr;
  int size = 0;
  int style = 0;
  int weight = 0;
};
nativeFont loadFont(const Font& font, const Pkg& pkg);
// The font of the four values; the family string is deleted.
Font storeFont(_QtString* family, int size, int style, int weight);

}  // namespace qt
