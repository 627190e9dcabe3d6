/*
 * Turns image files back into plain RGBA pixels that tests can probe one by one. A test writes the
 * painter's bytes through a TempFolder, which yields a path, and passes that path to readPng or
 * readSvg while the folder object is still alive. Both readers answer an unreadable file with an
 * empty optional, while trouble with the folder itself throws. Colour channels come out not
 * premultiplied in both cases, so the same expected values serve PNG and SVG.
 */
#include "qt/drawing/image_files.h"

#include <cairo.h>
#include <librsvg/rsvg.h>
#include <png.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace drawtest {

// Stops at the first pixel that is not fully transparent. The rows must lie inside the image,
// because at() does no bounds check; y0 greater than y1 gives false.
bool Pixels::inkInRows(int y0, int y1) const {
  for (int y = y0; y <= y1; ++y) {
    for (int x = 0; x < width; ++x) {
      if (at(x, y).a != 0) return true;
    }
  }
  return false;
}

TempFolder::TempFolder() {
  std::string pattern = "/tmp/qt_drawing_" + std::to_string(getpid()) + "_XXXXXX";
  // mkdtemp replaces the six X characters in place, so the string holds the real path only after
  // this call.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  // The overload with an error code is used because an exception leaving a destructor would end
  // the process.
  std::filesystem::remove_all(path_, ignored);
}

std::string TempFolder::write(const std::string& name, const std::string& bytes) const {
  const std::string path = path_ + "/" + name;
  std::ofstream out(path, std::ios::binary);
  // The length is passed explicitly, so zero bytes inside a PNG are written like any others.
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
  return path;
}

std::optional<PngFile> readPng(const std::string& path) {
  PngFile file;
  // The header as stored, before any conversion.
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return std::nullopt;
  // 26 bytes reach just past the two fields wanted: 8 of signature, 8 of chunk length and type, 4
  // each of width and height, then bit depth at 24 and colour type at 25.
  unsigned char head[26] = {};
  const bool headRead = std::fread(head, 1, sizeof head, f) == sizeof head;
  std::fclose(f);
  if (!headRead || png_sig_cmp(head, 0, 8) != 0) return std::nullopt;
  file.bitDepth = head[24];
  file.colorType = head[25];

  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return std::nullopt;
  // The format must be chosen before PNG_IMAGE_SIZE is evaluated, since the buffer size depends on
  // it. libpng then converts any stored format to four 8-bit channels.
  image.format = PNG_FORMAT_RGBA;
  std::vector<png_byte> buffer(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, buffer.data(), 0, nullptr)) {
    png_image_free(&image);
    return std::nullopt;
  }
  file.pixels.width = static_cast<int>(image.width);
  file.pixels.height = static_cast<int>(image.height);
  for (std::size_t i = 0; i + 3 < buffer.size(); i += 4) {
    file.pixels.rgba.push_back({buffer[i], buffer[i + 1], buffer[i + 2], buffer[i + 3]});
  }
  return file;
}

namespace {

// Relative units such as px, em or percent give -1, which no real size can equal. For example 36
// pt is 36 * 25.4 / 72 = 12.7 mm.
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
  // Cairo requires a flush before the pixel memory is read directly, or pending drawing could be
  // missed.
  cairo_surface_flush(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  Pixels p{width, height, {}};
  for (int y = 0; y < height; ++y) {
    // Rows are found by the stride, in bytes, because cairo may pad them beyond width * 4. Each
    // pixel is one native-endian 32-bit word with alpha in the top byte, so shifts work on any
    // byte order.
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
    for (int x = 0; x < width; ++x) {
      const std::uint32_t v = row[x];
      const int a = static_cast<int>(v >> 24);
      auto channel = [&](int shift) {
        const int c = static_cast<int>((v >> shift) & 0xff);
        // Cairo stores colour multiplied by alpha; this divides it out, rounding to nearest. With
        // a = 128 and c = 64 it is (16320 + 64) / 128 = 128. Alpha 0 has no colour to recover and
        // would divide by zero.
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
  // -1 stands both for a missing size and for one in a relative unit.
  file.widthMm = hasW ? toMm(w) : -1;
  file.heightMm = hasH ? toMm(h) : -1;
  if (hasBox) {
    file.viewBox[0] = box.x;
    file.viewBox[1] = box.y;
    file.viewBox[2] = box.width;
    file.viewBox[3] = box.height;
  }
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_t* cr = cairo_create(surface);
  const RsvgRectangle viewport{0, 0, static_cast<double>(width), static_cast<double>(height)};
  // librsvg scales the document to fit the viewport and keeps its proportions, so pixels match
  // viewBox units only when the caller asks for the viewBox's own size.
  const bool rendered = rsvg_handle_render_document(handle, cr, &viewport, &error);
  if (!rendered) g_error_free(error);
  cairo_destroy(cr);
  // The pixels are copied out before the surface that owns them is destroyed. A failed rendering
  // is reported only after everything is released.
  file.rendered = unpremultiplied(surface, width, height);
  cairo_surface_destroy(surface);
  g_object_unref(handle);
  if (!rendered) return std::nullopt;
  return file;
}

}  // namespace drawtest
