#include "util/trace_line.h"

#include <unistd.h>

#include <cerrno>
#include <string>

namespace util {

void WriteTraceLine(std::string_view text) {
  std::string line;
  line.reserve(text.size() + 1);
  line += text;
  line += '\n';
  // A pipe takes a write of up to 4096 bytes whole; a longer line may be
  // taken in parts, and the rest follows at once.
  std::string_view rest = line;
  while (!rest.empty()) {
    const ssize_t n = ::write(2, rest.data(), rest.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    rest.remove_prefix(static_cast<std::size_t>(n));
  }
}

}  // namespace util
