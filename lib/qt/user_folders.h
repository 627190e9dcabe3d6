#pragma once
// The user's configuration and cache folders, as the desktop's conventions
// place them (XDG_CONFIG_HOME, XDG_CACHE_HOME, or their defaults under the
// home folder). Usable before Init: the crash records are set up first.

#include <string>

namespace qt {

struct UserFolders {
  // Empty when the platform has none.
  std::string Config;
  std::string Cache;
};

UserFolders GetUserFolders();

}  // namespace qt
