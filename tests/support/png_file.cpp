/*
 * Converts between PNG bytes and rows of RGBA values with libpng's simplified interface. Reading
 * takes bit depth and colour type from the raw header first, because the conversion to 8-bit RGBA
 * hides how the file was stored.
 */
#include "support/png_file.h"

#include <png.h>

#include <fstream>
#include <iterator>

namespace drawtest {

// An empty range, y0 above y1, gives false. The rows are not checked against the height, so the
// caller must keep them inside the picture.
bool Pixels::inkInRows(int y0, int y1) const {
  for (int y = y0; y <= y1; ++y) {
    for (int x = 0; x < width; ++x) {
      if (at(x, y).a != 0) return true;
    }
  }
  return false;
}

std::optional<PngFile> decodePng(const std::string& bytes) {
  // The header as stored, before any conversion.
  if (bytes.size() < 26 || png_sig_cmp(reinterpret_cast<png_const_bytep>(bytes.data()), 0, 8))
    return std::nullopt;
  PngFile file;
  // The signature takes 8 bytes, the chunk's length and type 8, width and height 8, so the depth
  // is at offset 24 and the colour type at 25.
  file.bitDepth = static_cast<unsigned char>(bytes[24]);
  file.colorType = static_cast<unsigned char>(bytes[25]);

  png_image image{};
  // libpng refuses an image whose version is not set, and expects the other fields zeroed.
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return std::nullopt;
  image.format = PNG_FORMAT_RGBA;
  std::vector<png_byte> buffer(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, buffer.data(), 0, nullptr)) {
    png_image_free(&image);
    return std::nullopt;
  }
  file.pixels.width = static_cast<int>(image.width);
  file.pixels.height = static_cast<int>(image.height);
  file.pixels.rgba.reserve(buffer.size() / 4);
  for (std::size_t i = 0; i + 3 < buffer.size(); i += 4) {
    file.pixels.rgba.push_back({buffer[i], buffer[i + 1], buffer[i + 2], buffer[i + 3]});
  }
  return file;
}

std::optional<PngFile> readPng(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return decodePng(std::string(std::istreambuf_iterator<char>(in), {}));
}

bool writePng(const std::string& path, const Pixels& pixels) {
  std::vector<png_byte> buffer;
  buffer.reserve(pixels.rgba.size() * 4);
  for (const Rgba& c : pixels.rgba) {
    // The cast keeps the low eight bits, so components must lie in 0..255.
    for (int v : {c.r, c.g, c.b, c.a}) buffer.push_back(static_cast<png_byte>(v));
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(pixels.width);
  image.height = static_cast<png_uint_32>(pixels.height);
  image.format = PNG_FORMAT_RGBA;
  // The first 0 asks for no conversion to 8 bits, the second for rows packed without gaps.
  return png_image_write_to_file(&image, path.c_str(), 0, buffer.data(), 0, nullptr) != 0;
}

}  // namespace drawtest
