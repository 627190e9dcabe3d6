/*
 * Fetches both folders in one bridge call and turns the native strings into the result.
 */
#include "qt/user_folders.h"

#include "bridge/varnel.h"
#include "qt/native_text.h"

namespace qt {

UserFolders GetUserFolders() {
  _QtString* config = nullptr;
  _QtString* cache = nullptr;
  QtGetUserFolders(&config, &cache);
  return {consumeString(config), consumeString(cache)};
}

}  // namespace qt
