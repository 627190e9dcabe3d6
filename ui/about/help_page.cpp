/*
 * Copies the compiled-in help page to a file in the user's cache folder and opens that file's
 * address. HelpPageUrl does the writing and gives an error in place of the address on failure;
 * OpenHelpPage then shows the error and opens nothing.
 */
#include "ui/about/help_page.h"

#include <sys/stat.h>

#include <cerrno>
#include <span>
#include <utility>

#include "qt/user_folders.h"
#include "ui/about/open_address.h"
#include "ui/document/data.h"
#include "ui/forms/shell_ui.h"
#include "util/file_replace.h"
#include "util/system_calls.h"
#include "util/system_error.h"

namespace ui {

// Compiled in from resources/help/ (cmake/embed.cmake).
std::span<const std::pair<std::string_view, std::string_view>> embeddedHelpPages();

namespace {

// Its length also serves to cut the scheme off again, leaving the plain path for the user.
constexpr std::string_view kFileScheme = "file://";

}  // namespace

util::Result<std::string> HelpPageUrl() {
  const std::string cache = qt::GetUserFolders().Cache;
  if (cache.empty()) return {{}, util::MakeError("no cache folder for the help page")};
  const std::string folder = cache + "/Zentrivo";
  // mkdir makes one level only, so the cache folder comes before the folder inside it. EEXIST is
  // the usual case from the second call on.
  if (mkdir(cache.c_str(), 0700) != 0 && errno != EEXIST) {
    return {{}, util::MakeSystemError("create folder " + cache, errno)};
  }
  if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    return {{}, util::MakeSystemError("create folder " + folder, errno)};
  }
  // Named after the version, so copies of other versions keep their own.
  const std::string path = folder + "/help-" + kProgramVersion.String() + ".html";
  std::string_view page;
  for (const auto& [key, bytes] : embeddedHelpPages()) {
    if (key == "help") page = bytes;
  }
  util::Replaced r = util::ReplaceFile(util::RealSystemCalls(), path, page, {.mode = 0600});
  if (!r.replaced) return {{}, r.err};
  return {std::string(kFileScheme) + path, nullptr};
}

void OpenHelpPage() {
  const util::Result<std::string> url = HelpPageUrl();
  if (url.err) {
    ShowError(url.err);
    return;
  }
  // The file itself is what a user opens by hand.
  OpenAddress(url.value, std::string_view(url.value).substr(kFileScheme.size()));
}

}  // namespace ui
