// The document reader on any bytes, as opening a file hands them over: a
// file either is refused with a message or opens; a document that opens
// saves, through the editor's tree of its lines as the program saves it, to
// bytes that open again and save to the very same bytes.

#include <string>
#include <string_view>

#include "fuzz_target.h"
#include "ui/document/data_json.h"
#include "ui/document/data_lines.h"
#include "util/panic.h"

namespace fuzz {

namespace {

std::string saved(const ui::Data& data, const std::string& what) {
  const util::Result<std::string> bytes = ui::EncodeData(data);
  if (bytes.err) Fail(what + " does not save: " + bytes.err->Error());
  return bytes.value;
}

}  // namespace

int DocumentFile(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  try {
    util::Result<ui::Data> opened = ui::DecodeData(bytes, nullptr);
    if (opened.err) return 0;
    const auto [root, dataMap] = ui::LoadLines(opened.value.Lines);
    opened.value.Lines = ui::StoreLines(root, dataMap);
    const std::string first = saved(opened.value, "a document that opens");
    const util::Result<ui::Data> again = ui::DecodeData(first, nullptr);
    if (again.err) Fail("a saved document does not open (" + again.err->Error() + "):\n" + first);
    const std::string second = saved(again.value, "a saved document");
    if (second != first) Fail("a saved document saves otherwise:\n" + first + "\nthen\n" + second);
  } catch (const util::ProgrammingError& e) {
    Fail(std::string("programming error: ") + e.what());
  }
  return 0;
}

}  // namespace fuzz
