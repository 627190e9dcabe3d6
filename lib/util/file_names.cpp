/*
 * Builds names that fit a byte limit and recognises them again. FitName does the cutting;
 * TemporaryName passes it the random part and the check as an end that stays whole. IsTemporaryOf
 * reads the random part back from that end and rebuilds the name, so it needs the same nameMax the
 * name was made with.
 */
#include "util/file_names.h"

#include <limits.h>
#include <unistd.h>

#include <cstdint>

#include "util/utf8.h"

namespace util {

std::size_t NameMax(const std::string& folder) {
  const long n = pathconf(folder.c_str(), _PC_NAME_MAX);
  // -1 stands for a failed call as well as for no fixed limit.
  return n > 0 ? static_cast<std::size_t>(n) : NAME_MAX;
}

std::string NameHash(std::string_view bytes) {
  std::uint64_t h = 0xcbf29ce484222325u;
  for (const char c : bytes) {
    // Without the cast a negative char would set the upper bits too, and the hash would depend on
    // the platform's char.
    h ^= static_cast<unsigned char>(c);
    h *= 0x100000001b3u;
  }
  static constexpr char kHexDigits[] = "0123456789abcdef";
  std::string out(16, '0');
  for (int i = 15; i >= 0; --i, h >>= 4) out[static_cast<std::size_t>(i)] = kHexDigits[h & 15];
  return out;
}

namespace {

constexpr std::string_view kTemporaryEnd = ".tmp";
// "~" and the hash that follow a cut copy.
constexpr std::size_t kCutMarkSize = 1 + 16;
// ".", the check and ".tmp" after the random part.
constexpr std::size_t kCheckedEndSize = 1 + 16 + kTemporaryEnd.size();

bool isHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

}  // namespace

std::string FitName(std::string_view before, std::string_view copied, std::string_view after,
                    std::size_t nameMax) {
  std::string name(before);
  if (before.size() + copied.size() + after.size() <= nameMax) {
    name += copied;
  } else {
    const std::size_t fixed = before.size() + kCutMarkSize + after.size();
    // For a temporary name fixed is 1 + 17 + 30 = 48, so a nameMax of 255 leaves 207 bytes.
    name += CutUtf8(copied, nameMax > fixed ? nameMax - fixed : 0);
    name += '~';
    name += NameHash(copied);
  }
  name += after;
  return name;
}

std::string TemporaryName(std::string_view fileName, std::string_view random,
                          std::size_t nameMax) {
  std::string checked(random);
  checked += '/';
  checked += fileName;
  std::string after = ".";
  after += random;
  after += '.';
  after += NameHash(checked);
  after += kTemporaryEnd;
  return FitName(".", fileName, after, nameMax);
}

bool IsTemporaryOf(std::string_view name, std::string_view fileName, std::size_t nameMax) {
  const std::size_t tail = 1 + kTemporaryRandomSize + kCheckedEndSize;
  // At least 31 bytes, or the subtractions below would wrap.
  if (name.size() < 1 + tail || !name.ends_with(kTemporaryEnd)) return false;
  const std::string_view random = name.substr(name.size() - tail + 1, kTemporaryRandomSize);
  if (random.find_first_not_of(kTemporaryLetters) != std::string_view::npos) return false;
  // In a name of 40 bytes the random part starts at 11 and the check at 20.
  const std::string_view check = name.substr(name.size() - kCheckedEndSize + 1, 16);
  for (const char c : check) {
    if (!isHexDigit(c)) return false;
  }
  // This comparison decides; the tests above only reject early.
  return name == TemporaryName(fileName, random, nameMax);
}

}  // namespace util
