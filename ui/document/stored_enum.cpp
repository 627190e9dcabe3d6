/*
 * Builds the report of an unrecognised stored text as one string and writes it in one call.
 */
#include "ui/document/stored_enum.h"

#include <string>

#include "util/trace_line.h"

namespace ui {

void reportMissingValue(std::string_view typeName, std::string_view text) {
  std::string line = "missing value for ";
  line += typeName;
  line += ' ';
  line += text;
  util::WriteTraceLine(line);
}

}  // namespace ui
