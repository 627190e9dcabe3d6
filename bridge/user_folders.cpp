// The user's configuration and cache folders, as the desktop's conventions
// place them; usable before the toolkit starts (they depend on no
// application name).

#include <QStandardPaths>

#include "bridge/strings.h"

using namespace varnel;

void QtGetUserFolders(_QtString** config, _QtString** cache) noexcept {
  if (config) {
    *config = newString(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
  }
  if (cache) {
    *cache = newString(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation));
  }
}
