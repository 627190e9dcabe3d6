/*
 * Loads an SVG document with librsvg, records its declared size and viewBox, and renders it
 * through a cairo surface into plain RGBA pixels. readSvg does the whole path: it converts lengths
 * with toMm and copies the surface with unpremultiplied before releasing it. A document that fails
 * to load or to render gives an empty optional.
 */
#include "qt/drawing/svg_file.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <cstdint>

namespace drawtest {

namespace {

// Lengths in units that depend on context cannot be converted and give -1. One inch is 25.4 mm and
// 72 points.
double toMm(const RsvgLength& l) {
  switch (l.unit) {
    case RSVG_UNIT_MM:
      return l.length;
    case RSVG_UNIT_CM:
      return l.length * 10;
    case RSVG_UNIT_IN:
      return l.length * 25.4;
    case RSVG_UNIT_PT:
      return l.length * 25.4 / 72;
    default:
      return -1;  // not an absolute unit
  }
}

Pixels unpremultiplied(cairo_surface_t* surface, int width, int height) {
  cairo_surface_flush(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  Pixels p{width, height, {}};
  for (int y = 0; y < height; ++y) {
    // The stride counts bytes, so it is added to the byte pointer before the cast to 32-bit
    // pixels.
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
    for (int x = 0; x < width; ++x) {
      const std::uint32_t v = row[x];
      const int a = static_cast<int>(v >> 24);
      auto channel = [&](int shift) {
        const int c = static_cast<int>((v >> shift) & 0xff);
        // Undoes the multiplication by alpha, with a / 2 added to round: c = 50 at a = 100 gives
        // (12750 + 50) / 100 = 128.
        return a == 0 ? 0 : (c * 255 + a / 2) / a;
      };
      p.rgba.push_back({channel(16), channel(8), channel(0), a});
    }
  }
  return p;
}

}  // namespace

std::optional<SvgFile> readSvg(const std::string& path, int width, int height) {
  GError* error = nullptr;
  RsvgHandle* handle = rsvg_handle_new_from_file(path.c_str(), &error);
  if (!handle) {
    g_error_free(error);
    return std::nullopt;
  }
  SvgFile file;
  gboolean hasW = false, hasH = false, hasBox = false;
  RsvgLength w{}, h{};
  RsvgRectangle box{};
  rsvg_handle_get_intrinsic_dimensions(handle, &hasW, &w, &hasH, &h, &hasBox, &box);
  file.widthMm = hasW ? toMm(w) : -1;
  file.heightMm = hasH ? toMm(h) : -1;
  // Without a viewBox the four numbers keep their initial zeros.
  if (hasBox) {
    file.viewBox[0] = box.x;
    file.viewBox[1] = box.y;
    file.viewBox[2] = box.width;
    file.viewBox[3] = box.height;
  }
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_t* cr = cairo_create(surface);
  const RsvgRectangle viewport{0, 0, static_cast<double>(width), static_cast<double>(height)};
  // error is still null here, as librsvg needs, because a successful load does not set it.
  const bool rendered = rsvg_handle_render_document(handle, cr, &viewport, &error);
  if (!rendered) g_error_free(error);
  cairo_destroy(cr);
  file.rendered = unpremultiplied(surface, width, height);
  cairo_surface_destroy(surface);
  g_object_unref(handle);
  // Returning only now lets a failed rendering free the context, surface and handle like a good
  // one.
  if (!rendered) return std::nullopt;
  return file;
}

}  // namespace drawtest
