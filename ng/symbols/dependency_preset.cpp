// The cycle report of dependency presets.

#include <algorithm>

#include "ng/symbols/symbol_config.h"

namespace ng {

std::set<SymbolKey> ValidateDependencyPreset(const DependencyPresetMap& preset) {
  // Explicit paths on a stack: the cycle found is the stretch of the path
  // from the repeated key to its end.
  std::vector<std::vector<SymbolKey>> stack;
  stack.reserve(preset.size());
  for (const auto& entry : preset) stack.push_back({entry.first});
  std::set<SymbolKey> visited, result;
  while (!stack.empty()) {
    std::vector<SymbolKey> path = std::move(stack.back());
    stack.pop_back();
    const SymbolKey& k = path.back();
    if (!visited.insert(k).second) continue;
    const auto it = preset.find(k);
    if (it == preset.end()) continue;
    for (const SymbolKey& d : it->second) {
      const auto at = std::find(path.begin(), path.end(), d);
      if (at != path.end()) {
        result.insert(at, path.end());
      } else {
        std::vector<SymbolKey> longer = path;
        longer.push_back(d);
        stack.push_back(std::move(longer));
      }
    }
  }
  return result;
}

}  // namespace ng
