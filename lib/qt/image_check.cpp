/*
 * Judges a picture by its ends alone; what lies between is not parsed.
 */
#include "qt/image_check.h"

namespace qt {

bool IsWholeSvg(std::string_view svg) {
  // A blank or empty text gives npos and fails.
  const std::size_t last = svg.find_last_not_of(" \t\r\n");
  return last != std::string_view::npos && svg.substr(0, last + 1).ends_with("</svg>");
}

bool IsWholePng(std::string_view png) {
  static constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n", 8);
  // Its length 0, its type and its fixed checksum.
  static constexpr std::string_view kEnd("\0\0\0\0IEND\xae\x42\x60\x82", 12);
  // The size test, at least 8 + 12 bytes, keeps the two marks from overlapping.
  return png.size() >= kSignature.size() + kEnd.size() && png.starts_with(kSignature) &&
         png.ends_with(kEnd);
}

}  // namespace qt
