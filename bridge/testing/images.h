#pragma once
// Pixels for tests: the library's images, grabs of widgets and the screen,
// decoded PNG files and icon pixmaps, as plain ARGB values (not
// premultiplied).

#include <cstdint>
#include <string>
#include <vector>

#include "bridge/varnel.h"

namespace varnel_testing {

struct Pixel {
  int red = 0, green = 0, blue = 0, alpha = 0;
  bool operator==(const Pixel&) const = default;
};

struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> argb;  // row by row, 0xAARRGGBB

  Pixel at(int x, int y) const;
  bool empty() const { return width == 0 || height == 0; }
  // Whether any pixel has a non-zero alpha.
  bool anyInk() const;
  // Writes the image as a PNG file, to look at.
  bool save(const std::string& path) const;
};

Image imageOf(_QtImage* image);
// The widget as it paints itself (through its paint events).
Image grabWidget(void* widget);
// The widget and its children painted into an image of the given size, as
// into a window's backing store, only its left visibleWidth columns
// exposed.
Image renderWidget(void* widget, int width, int height, int visibleWidth);
// The primary screen, as a real display shows it.
Image grabScreen();
// A PNG file's pixels; empty when the bytes do not decode.
Image decodePng(const std::string& bytes);
// The icon's pixmap at a size, in the normal or the disabled look.
Image iconPixmap(_QtIcon* icon, int width, int height, bool disabled);
// The icon painted by itself (as widgets that paint icons have it) into a
// transparent image of the size, centred.
Image iconPainted(_QtIcon* icon, int width, int height);
// The toolkit's own icon for a file, as ":/icons/edit-copy.svg", made
// with the toolkit's engine for the file's kind.
_QtIcon* toolkitIcon(const std::string& path);
// A new icon handle whose engine is a clone of the icon's (the toolkit
// clones an engine when a shared icon is changed).
_QtIcon* cloneIcon(_QtIcon* icon);

}  // namespace varnel_testing
