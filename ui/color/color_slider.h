#pragma once
// The arithmetic of the colour picker's four sliders, in whole pixels and
// integers truncated toward zero: the value a drag sets, the colour of
// each pixel column of a gradient and the column of the value's marker. A
// slider under two pixels wide has no columns to tell apart: it gets no
// value and paints nothing.

#include <cstdint>
#include <optional>

#include "util/color.h"

namespace ui {

enum class ColorChannel { Hue, Saturation, Lightness, Alpha };

// The largest value of the channel: 3600, 1000, 1000 and 255.
int channelRange(ColorChannel channel);

// The slider's width in whole pixels when it has at least two columns.
std::optional<int> sliderColumns(double width);

// The value set by the pointer at x over a slider that wide: x (truncated)
// × range ÷ (columns − 1), not yet bounded (the spin box bounds it); none
// for a slider under two columns.
std::optional<std::int64_t> dragValue(ColorChannel channel, double x, double width);

// The colour of column i of n (n ≥ 2) of the channel's gradient, the
// other components taken from the current colour: opaque for hue,
// saturation and lightness, from transparent to opaque for alpha.
util::Color columnColor(ColorChannel channel, int i, int n, const util::Color& current);

// The current value of the channel: hue, saturation, lightness or alpha
// (255 − T).
int channelValue(ColorChannel channel, const util::Color& current);

// The marker's column: (n − 1) × value ÷ range.
int markerColumn(ColorChannel channel, int n, int value);

}  // namespace ui
