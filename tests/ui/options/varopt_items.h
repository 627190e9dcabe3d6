#pragma once
// Keys and items of the variable options, from the text forms of names.

#include <utility>
#include <vector>

#include "ui/document/win_varopt_item.h"
#include "ui/expr/expr_text.h"

namespace ui::testing {

inline VarKey key(const char* name, int arity = 0) {
  return {ParseExpr(name).value, arity};
}

inline VarOptItem item(const char* name, std::vector<VarKey> deps = {}) {
  VarOptItem i = VarOptItem_Blank();
  i.VarKey = key(name);
  i.Dependencies = std::move(deps);
  return i;
}

}  // namespace ui::testing
