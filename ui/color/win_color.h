#pragma once
// The colour picker: a popup with a slider and a spin box for each of hue,
// saturation, lightness and alpha, changing its colour live (there is no
// Cancel); and the colour button, a swatch that opens its own picker.
// GUI thread only.

#include <cstdint>

#include "qt/controls.h"
#include "qt/pkg.h"
#include "qt/state.h"
#include "qt/widget.h"
#include "qt/widget_record.h"
#include "qt/window.h"
#include "util/color.h"

namespace ui {

struct ColorWidgets {
  qt::Widget HueSlider;
  qt::Widget SaturationSlider;
  qt::Widget LightnessSlider;
  qt::Widget AlphaSlider;
  qt::SpinBox Hue;
  qt::SpinBox Saturation;
  qt::SpinBox Lightness;
  qt::SpinBox Alpha;
  qt::PushButton Close;
};
ZENTRIVO_WIDGET_RECORD(ColorWidgets, HueSlider, SaturationSlider, LightnessSlider, AlphaSlider, Hue,
                       Saturation, Lightness, Alpha, Close)

struct ColorPicker {
  qt::Window<ColorWidgets> Window;
  // {min(hue, 3600), min(saturation, 1000), min(lightness, 1000),
  // 255 − alpha}, following every spin-box change.
  qt::State<util::Color> Color;
};

// Where the "HSLuv" link leads.
inline constexpr const char* kHsluvAddress = "https://www.hsluv.org/";

// A hidden picker showing the colour {h, s, l, t}. Its close button,
// Return and Enter hide it, as does a click outside; hiding keeps the
// values for the next showing. It widens by a drag of its right edge.
ColorPicker CreateColorWindow(std::uint16_t h, std::uint16_t s, std::uint16_t l, std::uint8_t t,
                              const qt::Pkg& pkg);

// Turns the widget into a colour button for {h, s, l, t}: a swatch over the
// checkerboard with the link cursor, opening its picker below itself on a
// left release over it or on Space while it has the focus. The picker's
// colour State is returned.
qt::State<util::Color> SetupColorButton(const qt::Widget& widget, std::uint16_t h, std::uint16_t s,
                                        std::uint16_t l, std::uint8_t t, const qt::Pkg& pkg);

}  // namespace ui
