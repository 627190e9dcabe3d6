#include "util/file_names.h"

#include <limits.h>
#include <unistd.h>

#include "util/utf8.h"

namespace util {

std::size_t NameMax(const std::string& folder) {
  const long n = pathconf(folder.c_str(), _PC_NAME_MAX);
  return n > 0 ? static_cast<std::size_t>(n) : NAME_MAX;
}

std::string FitName(std::string_view before, std::string_view copied, std::string_view after,
                    std::size_t nameMax) {
  const std::size_t fixed = before.size() + after.size();
  const std::size_t room = nameMax > fixed ? nameMax - fixed : 0;
  std::string name(before);
  name += CutUtf8(copied, room);
  name += after;
  return name;
}

namespace {

constexpr std::string_view kTemporaryEnd = ".tmp";

}  // namespace

std::string TemporaryName(std::string_view fileName, std::string_view random,
                          std::size_t nameMax) {
  std::string after = ".";
  after += random;
  after += kTemporaryEnd;
  return FitName(".", fileName, after, nameMax);
}

bool IsTemporaryOf(std::string_view name, std::string_view fileName, std::size_t nameMax) {
  const std::size_t tail = 1 + kTemporaryRandomSize + kTemporaryEnd.size();
  if (name.size() < 1 + tail || !name.ends_with(kTemporaryEnd)) return false;
  const std::string_view random = name.substr(name.size() - tail + 1, kTemporaryRandomSize);
  if (random.find_first_not_of(kTemporaryLetters) != std::string_view::npos) return false;
  return name == TemporaryName(fileName, random, nameMax);
}

}  // namespace util
