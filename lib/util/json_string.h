#pragma once
// The text of a JSON token that must be a string, shared by the JSON readers
// of stored values.

#include <nlohmann/json_fwd.hpp>
#include <string>

#include "util/error.h"

namespace util {

// (its text, none) for a JSON string, otherwise the error "expect string".
Result<std::string> JsonString(const nlohmann::json& token);

}  // namespace util
