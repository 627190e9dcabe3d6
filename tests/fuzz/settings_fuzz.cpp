// The readers of settings.json and info.json on any bytes, as a start of the
// program hands them over: a file is refused with a message or reads, and
// what reads writes bytes that read back and write the very same bytes
// (members this program does not know included).

#include <string>
#include <string_view>

#include "fuzz_target.h"
#include "ui/shell/settings_json.h"
#include "util/panic.h"

namespace fuzz {

namespace {

template <class Record>
void roundTrip(std::string_view bytes, util::Result<Record> (*decode)(std::string_view),
               util::Result<std::string> (*encode)(const Record&), const std::string& file) {
  const util::Result<Record> read = decode(bytes);
  if (read.err) return;
  const util::Result<std::string> first = encode(read.value);
  // Only a spacing that is not finite has no JSON form, and JSON reads none.
  if (first.err) Fail(file + " that reads does not write: " + first.err->Error());
  const util::Result<Record> again = decode(first.value);
  if (again.err) Fail(file + " as written does not read (" + again.err->Error() + "):\n" + first.value);
  const util::Result<std::string> second = encode(again.value);
  if (second.err || second.value != first.value)
    Fail(file + " as written reads as another:\n" + first.value + "\nthen\n" + second.value);
}

}  // namespace

int SettingsFiles(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  try {
    roundTrip(bytes, ui::DecodeSettings, ui::EncodeSettings, "settings.json");
    roundTrip(bytes, ui::DecodeInfo, ui::EncodeInfo, "info.json");
  } catch (const util::ProgrammingError& e) {
    Fail(std::string("programming error: ") + e.what());
  }
  return 0;
}

}  // namespace fuzz
