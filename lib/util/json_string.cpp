/*
 * Tests the type before get, which throws on a token of another type.
 */
#include "util/json_string.h"

#include <nlohmann/json.hpp>

namespace util {

Result<std::string> JsonString(const nlohmann::json& token) {
  if (!token.is_string()) return {{}, MakeError("expect string")};
  return {token.get<std::string>(), nullptr};
}

}  // namespace util
