/*
 * Converts between pixel columns and channel values by integer proportion over n − 1 steps, so
 * that both ends come out exact: column 0 is the value 0 and column n − 1 the channel's full
 * range.
 */
#include "ui/color/color_slider.h"

#include <cmath>
#include <cstdint>

namespace ui {

int channelRange(ColorChannel channel) {
  switch (channel) {
    case ColorChannel::Hue:
      return 3600;
    case ColorChannel::Saturation:
    case ColorChannel::Lightness:
      return 1000;
    case ColorChannel::Alpha:
      break;
  }
  return 255;
}

std::optional<int> sliderColumns(double width) {
  // Below 2 the divisions by n − 1 have nothing to divide by.
  if (!(width >= 2) || width > 1e9) return std::nullopt;
  return static_cast<int>(width);
}

std::optional<std::int64_t> dragValue(ColorChannel channel, double x, double width) {
  const std::optional<int> w = sliderColumns(width);
  // Tested before the bounding below, because fmin drops a NaN and would turn it into 1e9.
  if (!w || !std::isfinite(x)) return std::nullopt;
  // A pointer far outside is bounded anyway; keep the product in range.
  const double bounded = std::fmax(-1e9, std::fmin(1e9, x));
  const auto xi = static_cast<std::int64_t>(std::trunc(bounded));
  // On a hue slider 101 wide, x = 50 gives 50 · 3600 / 100 = 1800, and x = −1 gives −36.
  return xi * channelRange(channel) / (*w - 1);
}

util::Color columnColor(ColorChannel channel, int i, int n, const util::Color& current) {
  const auto step = [i, n](int range) {
    // The product needs 64 bits: i · 3600 leaves the range of a 32-bit int from column 596524 on.
    const std::int64_t v = static_cast<std::int64_t>(i) * range / (n - 1);
    return static_cast<std::uint16_t>(v < range ? v : range);
  };
  util::Color c{current.H, current.S, current.L, 0};
  switch (channel) {
    case ColorChannel::Hue:
      c.H = step(3600);
      break;
    case ColorChannel::Saturation:
      c.S = step(1000);
      break;
    case ColorChannel::Lightness:
      c.L = step(1000);
      break;
    case ColorChannel::Alpha:
      // T counts transparency, so the step is turned round: column 0 gets 255 and the last column
      // 0.
      c.T = static_cast<std::uint8_t>(255 - step(255));
      break;
  }
  return c;
}

int channelValue(ColorChannel channel, const util::Color& current) {
  switch (channel) {
    case ColorChannel::Hue:
      return current.H;
    case ColorChannel::Saturation:
      return current.S;
    case ColorChannel::Lightness:
      return current.L;
    case ColorChannel::Alpha:
      break;
  }
  return current.A();
}

int markerColumn(ColorChannel channel, int n, int value) {
  return static_cast<int>(static_cast<std::int64_t>(n - 1) * value / channelRange(channel));
}

}  // namespace ui
