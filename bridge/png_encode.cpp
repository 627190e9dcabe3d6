#include "bridge/png_encode.h"

#include <png.h>

#include <csetjmp>
#include <vector>

namespace varnel {

namespace {

// Qt's own writer lets libpng try all five row filters on every row and
// compresses at zlib's default level: for a long line exported as a
// picture that was nearly all of the export time (the filter trials about
// as much as the compression). Our pictures are flat ink on transparency:
// unfiltered rows at zlib's fast level 3 take a third of the time for
// files about half again as large, still lossless.
constexpr int kFilter = PNG_FILTER_NONE;
constexpr int kLevel = 3;

void appendBytes(png_structp png, png_bytep data, png_size_t length) {
  static_cast<QByteArray*>(png_get_io_ptr(png))
      ->append(reinterpret_cast<const char*>(data), static_cast<int>(length));
}

void noFlush(png_structp) {}

// Everything with a destructor lives in the caller: libpng reports an
// error by a long jump back to the setjmp here.
bool writeRows(png_structp png, png_infop info, const QImage& image, png_bytep row,
               QByteArray* out) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, out, appendBytes, noFlush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.width()),
               static_cast<png_uint_32>(image.height()), 8, PNG_COLOR_TYPE_RGB_ALPHA,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (image.dotsPerMeterX() > 0 && image.dotsPerMeterY() > 0)
    png_set_pHYs(png, info, static_cast<png_uint_32>(image.dotsPerMeterX()),
                 static_cast<png_uint_32>(image.dotsPerMeterY()), PNG_RESOLUTION_METER);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, kFilter);
  png_set_compression_level(png, kLevel);
  png_write_info(png, info);
  for (int y = 0; y < image.height(); ++y) {
    const QRgb* in = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    png_bytep o = row;
    for (int x = 0; x < image.width(); ++x) {
      const QRgb c = in[x];
      *o++ = static_cast<png_byte>(qRed(c));
      *o++ = static_cast<png_byte>(qGreen(c));
      *o++ = static_cast<png_byte>(qBlue(c));
      *o++ = static_cast<png_byte>(qAlpha(c));
    }
    png_write_row(png, row);
  }
  png_write_end(png, info);
  return true;
}

}  // namespace

bool encodePng(const QImage& image, QByteArray* out) {
  if (image.isNull() || !out) return false;
  const QImage argb = image.format() == QImage::Format_ARGB32
                          ? image
                          : image.convertToFormat(QImage::Format_ARGB32);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  std::vector<png_byte> row(static_cast<std::size_t>(argb.width()) * 4);
  const bool ok = info && writeRows(png, info, argb, row.data(), out);
  png_destroy_write_struct(&png, info ? &info : nullptr);
  return ok;
}

}  // namespace varnel
