/*
 * Builds a table from built-in symbol code to complex value on the first call and returns a
 * reference to that one table each time; e is computed and asserted to be defined.
 */
#include "ng/symbols/constant_symbols.h"

#include "df/elementary.h"
#include "ng/store/builtin_symbols.h"
#include "util/panic.h"

namespace ng {

const std::unordered_map<std::int32_t, df::Complex>& ConstantSymbolValues() {
  static const std::unordered_map<std::int32_t, df::Complex> values = [] {
    bool undefined = false;
    const df::Real e = df::Exp(df::One(), &undefined);
    util::Assert(!undefined, "");
    return std::unordered_map<std::int32_t, df::Complex>{
        {kSymPi, df::PI.Complex()},
        {kSymE, e.Complex()},
        {kSymI, df::I},
    };
  }();
  return values;
}

}  // namespace ng
