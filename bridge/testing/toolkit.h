#pragma once
// What the toolkit itself says: its translations, paths, enumerators, the
// application object and font, and the library's resource bundle.

#include <optional>
#include <string>
#include <vector>

namespace varnel_testing {

struct FontInfo {
  std::string family;
  int pointSize = 0;
  int weight = 0;  // on the toolkit's 0..99 scale
  int style = 0;
};

// The application font as the toolkit has it now.
FontInfo applicationFont();
// The font a widget draws its text in.
FontInfo widgetFont(void* widget);

// The application's style sheet, the name of the style under the
// application style, and its answer to a style hint (a QStyle::StyleHint).
std::string styleSheet();
std::string baseStyleName();
int styleHint(int hint);

// The toolkit's translation of one of its own texts, as its widgets ask.
std::string translate(const char* context, const char* source);

// The application object (null before start-up or after disposal) and the
// number of translators that are its children.
void* applicationObject();
int translatorCount();

// A path of the toolkit's installation: "Prefix", "Plugins" or
// "Translations".
std::string libraryPath(const std::string& which);

// The value of a toolkit enumerator, as "QEvent", "Paint" or "Qt",
// "Key_Return"; none when the toolkit has no such name.
std::optional<int> toolkitEnumerator(const std::string& scope, const std::string& key);

// Files of the library's resource bundle, as ":/icons/edit-copy.svg".
bool resourceExists(const std::string& path);
std::string readResource(const std::string& path);
// The names of the files of one folder of the bundle, as ":/attr5".
std::vector<std::string> resourceFiles(const std::string& folder);

}  // namespace varnel_testing
