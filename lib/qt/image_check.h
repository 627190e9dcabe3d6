#pragma once
// Whether bytes the bridge wrote are a whole file, so that an export never
// writes an empty or cut-off picture as a success.

#include <string_view>

namespace qt {

// Ends with the document's closing tag, white space after it allowed.
bool IsWholeSvg(std::string_view svg);
// Begins with the signature and ends with the end chunk.
bool IsWholePng(std::string_view png);

}  // namespace qt
