// The user's folders come from the desktop's conventions, also before the
// toolkit starts.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "bridge/varnel.h"

namespace {

// Takes ownership of the string: the bytes are copied by their explicit size, then both the byte
// array and the string are deleted, so each result can be passed in only once.
std::string take(_QtString* s) {
  _QtByteArray* bytes = QtStringToUTF8(s);
  std::string text(QtByteArrayGetData(bytes), QtByteArrayGetSize(bytes));
  QtDeleteByteArray(bytes);
  QtDeleteString(s);
  return text;
}

TEST(UserFoldersTest, FollowTheEnvironmentBeforeAndAfterInit) {
  setenv("XDG_CONFIG_HOME", "/tmp/zentrivo config αβ", 1);
  setenv("XDG_CACHE_HOME", "/tmp/zentrivo-cache", 1);
  _QtString *config = nullptr, *cache = nullptr;
  QtGetUserFolders(&config, &cache);
  EXPECT_EQ(take(config), "/tmp/zentrivo config αβ");
  EXPECT_EQ(take(cache), "/tmp/zentrivo-cache");

  // Without the XDG variables the folders are derived from HOME, as .config and .cache below it.
  unsetenv("XDG_CONFIG_HOME");
  unsetenv("XDG_CACHE_HOME");
  setenv("HOME", "/home/someone", 1);
  QtGetUserFolders(&config, nullptr);
  EXPECT_EQ(take(config), "/home/someone/.config");
  QtGetUserFolders(nullptr, &cache);
  EXPECT_EQ(take(cache), "/home/someone/.cache");
  // Either out pointer may be null, and so may both.
  QtGetUserFolders(nullptr, nullptr);

  QtInit(nullptr);
  // Set after QtInit, so a value remembered from start-up would fail here.
  setenv("XDG_CONFIG_HOME", "/tmp/later", 1);
  QtGetUserFolders(&config, nullptr);
  EXPECT_EQ(take(config), "/tmp/later");
  QtDispose();
}

}  // namespace
