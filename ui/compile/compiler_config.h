#pragma once
// What the compiler and the decompiler take from a document's options, and
// the evaluator's registration of the enabled physical constants. The
// document context builds the configuration; the evaluator replaces itself
// whenever it changes, so one configuration serves a whole evaluator.

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>

#include "ng/symbols/physical_constants.h"
#include "ui/expr/expr.h"
#include "util/hash_set.h"

namespace ui {

struct CompilerConfig {
  // Every Element is evaluated numerically only (the calculation mode).
  bool NumericOnly = false;
  // The letter that names the imaginary unit ("i" or "j").
  std::string ImagUnit;
  // The coordinate symbols of the del operators: x, y and z.
  std::array<ExprP, 3> VexilXYZ;
  // The enabled physical constants.
  util::Set<ng::ConstKey> Constants;
};

// The quantity symbol under which the evaluator registered each enabled
// constant, and its reverse.
using ConstSymbolMap = std::unordered_map<ng::ConstKey, std::int32_t>;
using ConstKeyMap = std::unordered_map<std::int32_t, ng::ConstKey>;

}  // namespace ui
