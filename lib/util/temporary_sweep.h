#pragma once
// What killed writes left: the temporaries of a file's replacements that
// never took its name. Only files that this program can show it made are
// removed (their names carry the check of TemporaryName, for that very
// file), only regular files, and only those that no running write holds
// with the exclusive lock; whatever is in doubt stays.

#include <sys/stat.h>

#include <string>
#include <string_view>

#include "util/system_calls.h"

namespace util {

// Removes the unheld temporaries of fileName's replacements in the folder.
void SweepTemporaries(SystemCalls& calls, const std::string& folder, std::string_view fileName);

// The regular file at the path, opened for reading and writing without
// following a link or waiting; -1 when it is anything else or cannot be
// opened. A sweep only ever opens such files: opening a device may act on it.
int OpenRegularForSweep(SystemCalls& calls, const std::string& path, struct stat& st);

// Unlinks the path when it still names the file of st.
void UnlinkIfStillNamed(SystemCalls& calls, const std::string& path, const struct stat& st);

}  // namespace util
