#pragma once
// A strict reading of a JSON text into a tree: exactly one value and nothing
// after it, valid UTF-8, no member named twice within one object (the tree
// would silently keep only one of them), and nesting up to a fixed depth,
// so that a crafted file can neither hide data nor exhaust the stack of
// whatever walks the tree: copying and writing a tree (nlohmann's dump) are
// recursive, and settings.json writes back the members it does not know.

#include <nlohmann/json.hpp>
#include <string_view>

#include "util/error.h"

namespace ui {

// Levels of arrays and objects, the outermost included; the files of this
// program nest a few levels.
inline constexpr int kMaxJsonDepth = 1000;

// The tree, or a failure whose text says where and what ("graph_list[0]:
// repeated member \"fn\"", "syntax error ... at line 1, column 3").
util::Result<nlohmann::json> ParseStrictJson(std::string_view text);

// The same, keeping the members of every object in the order read.
util::Result<nlohmann::ordered_json> ParseStrictOrderedJson(std::string_view text);

}  // namespace ui
