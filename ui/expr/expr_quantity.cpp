/*
 * Converts between a number with unit parts and the single text that a quantity leaf holds.
 * Encoding checks its result against the whole pattern; decoding checks just the leading "$", so
 * malformed parts come through as they are.
 */
#include "ui/expr/expr_quantity.h"

#include <array>

#include "util/panic.h"
#include "util/parser_regexp.h"
#include "util/text.h"

namespace ui {

bool isQuantityText(std::string_view text) {
  static const util::ParserRegexp pattern = util::CreateParserRegexp(kQuantityPattern);
  // Matching a prefix is not enough: "$1x" matches for 2 of its 3 bytes and is refused.
  return pattern.MatchLength(text) == static_cast<std::ptrdiff_t>(text.size());
}

std::string encodeQuantity(std::string_view number, const std::vector<unitPartQ>& parts) {
  std::string text = "$";
  text += number;
  for (const unitPartQ& p : parts) {
    text += '$';
    text += p.name;
    text += ',';
    text += p.numerator;
    text += ',';
    text += p.denominator;
  }
  if (!isQuantityText(text)) util::Panic("invalid argument");
  return text;
}

std::pair<std::string, std::vector<unitPartQ>> decodeQuantity(std::string_view text) {
  auto [rest, ok] = util::MatchStart(text, "$");
  if (!ok) util::Panic("invalid argument");
  const std::vector<std::string_view> pieces = util::SplitList(rest, "$");
  std::pair<std::string, std::vector<unitPartQ>> out;
  if (pieces.empty()) return out;
  out.first = std::string(pieces.front());
  for (std::size_t i = 1; i < pieces.size(); ++i) {
    // Declared inside the loop so that a missing field starts empty instead of keeping the
    // previous part's value.
    std::array<std::string_view, 3> fields{};
    util::SplitTo(fields, pieces[i], ",");
    out.second.push_back(
        unitPartQ{std::string(fields[0]), std::string(fields[1]), std::string(fields[2])});
  }
  return out;
}

}  // namespace ui
