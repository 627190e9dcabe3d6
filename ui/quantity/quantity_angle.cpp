/*
 * Splits a text of seconds into sexagesimal fields and joins such fields again. Splitting works on
 * decimal digits and integers, joining in decimal arithmetic, so neither passes through binary
 * floating point.
 */
#include "ui/quantity/quantity_angle.h"

#include "ui/quantity/quantity_text.h"

namespace ui {

std::optional<angle60> getAngle60(std::string_view seconds) {
  const auto [value, ok] = load(seconds);
  if (!ok || value.Sign() < 0) return std::nullopt;
  const df::Unpacked d = value.Unpack();
  if (d.Exponent < -3 || d.Exponent > 7) return std::nullopt;
  // "3723.5" has the digits "37235" and exponent 3, giving "3723" and "5", hence 1, 2, 3 and the
  // decimal "5".
  const auto [integer, fraction] = applyPower(d.Digits, d.Exponent);
  // At most 8 digits, as the exponent is at most 7.
  const std::int64_t v = std::stoll(integer);
  const std::int64_t hours = v / 3600;
  if (hours > 1000) return std::nullopt;
  const std::size_t last = fraction.find_last_not_of('0');
  std::string decimal =
      last == std::string::npos ? std::string(1, '0') : fraction.substr(0, last + 1);
  return angle60{std::to_string(hours), std::to_string(v % 3600 / 60), std::to_string(v % 60),
                 std::move(decimal)};
}

// The fields are not held to 59: 90 minutes simply add 5400 seconds.
angleQuantity angle60qty(const angle60& a, std::string_view unit) {
  const auto [whole, okWhole] = load(a.int3600);
  const auto [minutes, okMinutes] = load(a.int60);
  const auto [secs, okSeconds] = load(a.int1);
  std::string fractionText = "0.";
  fractionText += a.decimal;
  const auto [fraction, okFraction] = load(fractionText);
  if (!okWhole || !okMinutes || !okSeconds || !okFraction) return {};
  bool undefined = false;
  df::Real total = df::Mul(whole, df::Number(3600), &undefined);
  total = df::Add(total, df::Mul(minutes, df::Number(60), &undefined), &undefined);
  total = df::Add(total, secs, &undefined);
  total = df::Add(total, fraction, &undefined);
  // This test must come before format, which panics on a negative value.
  if (undefined || total.Bad() || total.Sign() < 0) return {};
  return {format(total), {unitPartQ{std::string(unit), "1", "1"}}, true};
}

}  // namespace ui
