#pragma once
// What a text browser shows, for tests: its text and the colour of a
// piece of it as the document's styles set it.

#include <string>

namespace varnel_testing {

// The document's text without markup.
std::string plainTextOf(void* textBrowser);

// The foreground colour ("#rrggbb") of the first occurrence of the
// fragment; "" when the fragment is not there, "none" when its text has no
// colour of its own (the palette's).
std::string textColorOf(void* textBrowser, const std::string& fragment);

}  // namespace varnel_testing
