/*
 * Turns a variable key into a typeset node and a spoken text, which treat a bad key differently:
 * the node clamps the arity and is still built, while the text is empty when the key does not
 * load.
 */
#include "ui/options/win_varopt_item.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "ui/typeset/typesetting3.h"

namespace ui {

NodeP varKeyN(const VarKey& key) {
  NodeP name = ExprToNode2(key.Name, nullptr);
  const int arity = std::clamp(key.Arity, 0, 4);
  // No arity means no subscript at all; an arity of 2 gives the name with "?,?" below it.
  if (arity == 0) return name;
  std::vector<NodeP> places;
  for (int i = 0; i < arity; ++i) places.push_back(TextN("?"));
  return SubsuperN(std::move(name), ListN(std::move(places)), EmptyN());
}

std::string varKeyAltText(const VarKey& key) {
  const std::optional<ng::SymbolKey> loaded = LoadVarKey(key);
  if (!loaded) return "";
  return "変数名:" + loaded->Name + ",数字の添字:" + std::to_string(loaded->Arity) + "個";
}

}  // namespace ui
