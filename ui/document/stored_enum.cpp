#include "ui/document/stored_enum.h"

#include <iostream>

namespace ui {

void reportMissingValue(std::string_view typeName, std::string_view text) {
  // One write, so that lines of two threads never interleave.
  std::string line = "missing value for ";
  line += typeName;
  line += ' ';
  line += text;
  line += '\n';
  std::cerr << line << std::flush;
}

}  // namespace ui
