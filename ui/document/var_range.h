#pragma once
// The stored value ranges of variables and their engine ranges. Stored texts
// are not checked on reading: an unknown one is reported on each load and
// replaced by real.

#include <cstdint>

#include "ng/symbols/range.h"
#include "ui/document/stored_enum.h"

namespace ui {

// "complex", "real", "integer", "real_plus" or "integer_plus".
using ScalarRange = StoredEnum<"ui.ScalarRange">;
// "real" or "complex".
using MatrixElementRange = StoredEnum<"ui.MatrixElementRange">;

struct MatrixRange {
  std::int32_t Row = 0;     // 1 to 10 when used
  std::int32_t Column = 0;  // 1 to 10 when used
  MatrixElementRange Element;

  friend bool operator==(const MatrixRange&, const MatrixRange&) = default;
};

ng::Range Load(const ScalarRange& range);
// Sizes are clamped to 1..10, and 1 × 1 (which would be a scalar) becomes a
// 3 × 1 vector.
ng::Range Load(const MatrixRange& range);

}  // namespace ui
