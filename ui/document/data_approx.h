#pragma once
// The stored record of an approximation window.

#include <cstdint>

#include "ui/document/stored_enum.h"
#include "ui/expr/expr.h"

namespace ui {

// "small" (about 0) or "large" (about infinity).
using ApproxCond = StoredEnum<"ui.ApproxCond">;

struct Approx {
  ExprP Variable;
  ExprP Input;
  ApproxCond Cond;
  std::int32_t Order = 0;
  bool Pole = false;  // negative powers allowed
};

// Blank variable and input, small, order 1, no pole.
Approx BlankApprox();

// True to expand about infinity; an unknown text is reported and expands
// about 0.
bool Load(const ApproxCond& cond);

}  // namespace ui
