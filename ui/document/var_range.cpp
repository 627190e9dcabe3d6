/*
 * Maps stored range texts and sizes to engine ranges. The scalar and the element lookup both
 * compare the exact text and end in missingValue, so an unknown text is still usable.
 */
#include "ui/document/var_range.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

namespace ui {

ng::Range Load(const ScalarRange& range) {
  static constexpr std::array<std::pair<std::string_view, ng::Range>, 5> kRanges{{
      {"complex", ng::kRangeComplex},
      {"real", ng::kRangeReal},
      {"integer", ng::kRangeInteger},
      {"real_plus", ng::kRangePositiveReal},
      {"integer_plus", ng::kRangePositiveInteger},
  }};
  for (const auto& [text, r] : kRanges) {
    if (range.V == text) return r;
  }
  return missingValue(range, ng::kRangeReal);
}

namespace {

ng::Range loadElement(const MatrixElementRange& element) {
  if (element.V == "complex") return ng::kRangeComplex;
  if (element.V == "real") return ng::kRangeReal;
  return missingValue(element, ng::kRangeReal);
}

}  // namespace

ng::Range Load(const MatrixRange& range) {
  std::int32_t rows = std::clamp(range.Row, 1, 10);
  const std::int32_t cols = std::clamp(range.Column, 1, 10);
  // Tested after clamping, so a stored 0 × 0 also arrives here as 1 × 1 and becomes 3 × 1, while 0
  // × 4 becomes 1 × 4.
  if (rows == 1 && cols == 1) rows = 3;
  return ng::Matrix(loadElement(range.Element), rows, cols);
}

}  // namespace ui
