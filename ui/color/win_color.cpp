/*
 * Builds the picker from one State per channel, each bound to its spin box, and a colour State
 * derived from the four. A drag never sets the colour itself: it writes the spin box, and the
 * change comes back through the States to the sliders, which are all bound to the colour. The
 * colour button makes a picker of its own, opens it beside itself and paints its swatch from the
 * picker's colour. Handlers and States live in the scope the caller passes.
 */
#include "ui/color/win_color.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <optional>

#include "qt/control_bindings.h"
#include "qt/derived_state.h"
#include "qt/drag_events.h"
#include "qt/on.h"
#include "qt/paint_styles.h"
#include "qt/painter.h"
#include "qt/placement.h"
#include "qt/text_services.h"
#include "qt/toolkit_constants.h"
#include "ui/about/open_address.h"
#include "ui/color/chessboard.h"
#include "ui/color/color_slider.h"
#include "ui/editor/resize.h"
#include "ui/forms/forms.h"
#include "util/panic.h"

namespace ui {

namespace {

// Serves both as the radius and as the distance of the centres from the top and bottom edges, so
// that the two circles just touch those edges.
constexpr double kMarkerRadius = 5;
constexpr util::ColorRGB kMarkerFill{255, 255, 255, 0};
constexpr util::ColorRGB kMarkerOutline{0, 0, 0, 0};

// The gradient of one slider with its marker.
void paintSlider(const qt::Painter& painter, ColorChannel channel, const util::Color& current,
                 double width, double height) {
  const std::optional<int> n = sliderColumns(width);
  if (!n || !(height > 0)) return;
  // The board goes down first, as the alpha columns painted over it begin fully transparent; the
  // other gradients are opaque and would hide it.
  if (channel == ColorChannel::Alpha) drawChessBoard(painter, width, height);
  for (int i = 0; i < *n; ++i) {
    painter.Fill(i, 0, 1, height, columnColor(channel, i, *n, current).Rgb());
  }

  // Computed from the same column count as the gradient, so the marker stands on the column whose
  // colour is nearest the current value, within truncation.
  const double p = markerColumn(channel, *n, channelValue(channel, current));
  qt::TempPkg restore;  // the caller's pen and brush come back
  painter.SetFillStyle(qt::SolidFill(), restore);
  painter.SetFillColor(kMarkerFill, restore);
  painter.SetStrokeStyle(qt::SolidStroke(), restore);
  painter.SetStrokeColor(kMarkerOutline, restore);
  painter.DrawCircle(p, kMarkerRadius, kMarkerRadius);
  painter.DrawCircle(p, height - kMarkerRadius, kMarkerRadius);
}

// Drags over the slider set the spin box; the box bounds the value.
void bindSlider(const qt::Widget& slider, const qt::SpinBox& box, ColorChannel channel,
                const qt::State<util::Color>& color, const qt::Pkg& pkg) {
  qt::On<qt::DragEvent<int>>(
      qt::DragEvents<int>(slider), pkg, [slider, box, channel](const qt::DragEvent<int>& d) {
        // The width is read at every move rather than captured, since the popup can be widened
        // during its life.
        const std::optional<std::int64_t> v =
            dragValue(channel, d.MovePoint.x, slider.Size().width);
        if (!v) return;
        // The clamp must come before the cast: with x bounded to 1e9, a hue slider of two columns
        // yields up to 3.6e12, which no int holds.
        box.SetValue(static_cast<int>(std::clamp<std::int64_t>(*v, INT_MIN, INT_MAX)));
      });
  slider.OnPaint(pkg, [channel, color](qt::Painter painter, double width, double height) {
    paintSlider(painter, channel, color.Val(), width, height);
  });
  // The paint handler reads the colour only when it runs; this binding is what lets a change made
  // on another channel reach this slider too.
  color.Bind(slider, pkg);
}

}  // namespace

ColorPicker CreateColorWindow(std::uint16_t h, std::uint16_t s, std::uint16_t l, std::uint8_t t,
                              const qt::Pkg& pkg) {
  qt::Window<ColorWidgets> w =
      qt::LoadWindow<ColorWidgets>(Form("colorWindow"), qt::WinPopup, {}, pkg);
  const ColorWidgets& c = *w.Widgets;
  const qt::WindowBase window = w;
  auto hide = [window] { window.Hide(); };
  c.Close.OnClick(pkg, hide);
  w.OnEnterKey(pkg, hide);
  setupResize(w, kResizeWidth, pkg);

  // The label is no member of ColorWidgets, so it is fetched by its object name; a form without it
  // stops the program here.
  qt::Label poweredBy;
  if (util::Err err = qt::reflectAssignChild(w, "poweredBy", "Label", &poweredBy)) {
    util::Panic(err->Error());
  }
  poweredBy.connect("linkActivated(QString)", pkg, [] { OpenAddress(kHsluvAddress); });

  const qt::State<std::uint16_t> hue = qt::BindSpinBox<std::uint16_t>(c.Hue, h, pkg);
  const qt::State<std::uint16_t> saturation = qt::BindSpinBox<std::uint16_t>(c.Saturation, s, pkg);
  const qt::State<std::uint16_t> lightness = qt::BindSpinBox<std::uint16_t>(c.Lightness, l, pkg);
  // The spin box holds opacity while t is transparency, so t = 0 starts it at 255.
  const qt::State<std::uint8_t> alpha =
      qt::BindSpinBox<std::uint8_t>(c.Alpha, static_cast<std::uint8_t>(255 - t), pkg);
  const qt::State<util::Color> color =
      qt::UseState4(hue, saturation, lightness, alpha, w, pkg, [hue, saturation, lightness, alpha] {
        return util::Hsluv(hue.Val(), saturation.Val(), lightness.Val(), alpha.Val());
      });

  bindSlider(c.HueSlider, c.Hue, ColorChannel::Hue, color, pkg);
  bindSlider(c.SaturationSlider, c.Saturation, ColorChannel::Saturation, color, pkg);
  bindSlider(c.LightnessSlider, c.Lightness, ColorChannel::Lightness, color, pkg);
  bindSlider(c.AlphaSlider, c.Alpha, ColorChannel::Alpha, color, pkg);
  return {w, color};
}

qt::State<util::Color> SetupColorButton(const qt::Widget& widget, std::uint16_t h, std::uint16_t s,
                                        std::uint16_t l, std::uint8_t t, const qt::Pkg& pkg) {
  widget.SetAccessibleName("色選択ボタン");
  // The picker is made with the button and not at the first click, because its colour State is
  // needed at once, for painting and as the return value.
  const ColorPicker picker = CreateColorWindow(h, s, l, t, pkg);
  widget.SetCursor(qt::LinkC(), pkg);

  const qt::WindowBase window = picker.Window;
  // Size and screen position are taken anew at each opening, so the popup follows a button that
  // has moved or been resized.
  auto open = [widget, window] {
    const qt::Extent size = widget.Size();
    qt::MoveBeside(window, qt::ScreenRectOf(widget, {0, 0, size.width, size.height}),
                   qt::PopupSide::Below);
    window.Display();
  };
  widget.OnMouseRelease(pkg, [widget, open](qt::MouseButton button, double x, double y) {
    const qt::Extent size = widget.Size();
    // A press can be taken back by releasing outside. The far edges do not count as inside: at
    // width 40, x = 39.5 opens the picker and x = 40 does not.
    if (button == qt::LeftButton() && x >= 0 && y >= 0 && x < size.width && y < size.height) {
      open();
    }
  });
  widget.OnShortcut("Space", 0, pkg, open);

  const qt::State<util::Color> color = picker.Color;
  // The swatch follows the picker through this derived State; the paint handler reads nothing else
  // of the colour.
  const qt::State<util::ColorRGB> rgb =
      qt::UseState1(color, widget, pkg, [color] { return color.Val().Rgb(); });
  widget.OnPaint(pkg, [rgb](qt::Painter painter, double width, double height) {
    drawChessBoard(painter, width, height);
    if (width > 0 && height > 0) painter.Fill(0, 0, width, height, rgb.Val());
  });
  return color;
}

}  // namespace ui
