#include "ui/shell/settings_file.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <deque>

#include "qt/user_folders.h"
#include "ui/forms/shell_ui.h"
#include "ui/shell/settings_json.h"
#include "util/file.h"
#include "util/file_read.h"
#include "util/file_replace.h"
#include "util/system_error.h"
#include "util/temporary_sweep.h"

namespace ui {

namespace {

constexpr const char* kSettingsName = "settings.json";
constexpr const char* kInfoName = "info.json";

// Error boxes one after another: each message waits for the box before it
// to close, so that two failing files both say why. A file that cannot be
// read fails again at every activation: a message that is showing or
// waiting already is not added again.
struct SettingsErrorBoxes {
  ShellUi* ui = nullptr;
  std::optional<std::string> showing;
  std::deque<std::string> waiting;
};

SettingsErrorBoxes& settingsErrorBoxes() {
  static SettingsErrorBoxes boxes;
  return boxes;
}

void showNextSettingsError() {
  SettingsErrorBoxes& boxes = settingsErrorBoxes();
  if (boxes.waiting.empty()) {
    boxes.showing.reset();
    return;
  }
  const std::string text = std::move(boxes.waiting.front());
  boxes.waiting.pop_front();
  boxes.showing = text;
  boxes.ui->ShowError(text, [] { showNextSettingsError(); });
}

void showError(const std::string& text) {
  SettingsErrorBoxes& boxes = settingsErrorBoxes();
  // Boxes of a shell that is gone never close.
  if (boxes.ui != &GetShellUi()) boxes = {&GetShellUi(), std::nullopt, {}};
  if (boxes.showing == text ||
      std::find(boxes.waiting.begin(), boxes.waiting.end(), text) != boxes.waiting.end()) {
    return;
  }
  boxes.waiting.push_back(text);
  if (!boxes.showing) showNextSettingsError();
}

void showError(const std::string& path, const util::Err& err) {
  showError(path + ": " + util::TextAfterPath(path, err));
}

util::Err noFolder() {
  return util::MakeError("no configuration folder");
}

// The folder, made (0700) when missing.
util::Result<std::string> madeFolder() {
  std::string folder = ConfigFolder();
  if (folder.empty()) return {{}, noFolder()};
  if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    // The configuration folder itself may be missing too.
    const std::string parent = util::FolderOf(folder);
    if (errno != ENOENT || mkdir(parent.c_str(), 0700) != 0 || mkdir(folder.c_str(), 0700) != 0) {
      return {{}, util::MakeSystemError("create folder " + folder, errno)};
    }
  }
  return {folder, nullptr};
}

// The file opened for reading without waiting (a FIFO must not hold the
// window up); regular files only. A missing file is created empty and
// private; a symbolic link to a file that does not exist is followed and
// the file made where it points (tools that keep a user's configuration
// files elsewhere link them so), and later writes replace that file.
struct OpenedFile {
  util::File file;
  FileStamp stamp;
  util::Err err;
};

int openOrCreate(const std::string& path, util::Err& err) {
  const int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
  int code = ENOENT;
  // Another copy may create or remove it in between: then it is looked at
  // again.
  for (int attempt = 0; attempt < 3; ++attempt) {
    const int fd = open(path.c_str(), flags);
    if (fd >= 0) return fd;
    code = errno;
    if (code != ENOENT) break;
    // The file a link names is made itself, never through a link planted
    // there meanwhile.
    util::Result<std::string> target = util::ResolveLinks(util::RealSystemCalls(), path);
    if (target.err) {
      err = target.err;
      return -1;
    }
    const int made = open(target.value.c_str(), flags | O_CREAT | O_EXCL | O_NOFOLLOW, 0600);
    if (made >= 0) return made;
    code = errno;
    if (code != EEXIST) {
      if (target.value != path) {
        err = util::MakeSystemError("create " + target.value, code);
        return -1;
      }
      break;
    }
  }
  err = util::MakeError(util::SystemErrorText(code));
  return -1;
}

OpenedFile openForReading(const std::string& path) {
  OpenedFile out;
  const int fd = openOrCreate(path, out.err);
  if (fd < 0) return out;
  out.file = util::File(fd, path);
  struct stat st;
  if (fstat(fd, &st) != 0) {
    out.err = util::MakeError(util::SystemErrorText(errno));
  } else if (!S_ISREG(st.st_mode)) {
    out.err = util::NotRegularFile(st.st_mode);
  } else {
    out.stamp = StampOf(st);
  }
  return out;
}

// What killed writes of the file left beside it (beside a link's target,
// where the writes go).
void sweepWritesOf(const std::string& path) {
  util::SystemCalls& calls = util::RealSystemCalls();
  util::Result<std::string> target = util::ResolveLinks(calls, path);
  if (target.err) return;
  // Only beside a file that writes replace (a link to a device is refused).
  struct stat st;
  if (lstat(target.value.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return;
  util::SweepTemporaries(calls, util::FolderOf(target.value), util::BaseName(target.value));
}

// Replaces the file; its new stamp.
std::optional<FileStamp> replace(const std::string& name, const util::Result<std::string>& bytes,
                                 util::SystemCalls& calls) {
  const std::string folder = ConfigFolder();
  if (folder.empty()) {
    showError(name, noFolder());
    return std::nullopt;
  }
  const std::string path = folder + "/" + name;
  if (bytes.err) {
    showError(path, bytes.err);
    return std::nullopt;
  }
  // Locked from the start, so that the sweep of a copy starting meanwhile
  // leaves it alone.
  util::Replaced r = util::ReplaceFile(calls, path, bytes.value,
                                       {.mode = 0600, .lock = true, .lockMayFail = true});
  if (r.err) showError(path, r.err);
  if (!r.replaced) return std::nullopt;
  struct stat st;
  if (fstat(r.file.Fd(), &st) != 0) return std::nullopt;
  return StampOf(st);
}

}  // namespace

std::string ConfigFolder() {
  const std::string config = qt::GetUserFolders().Config;
  return config.empty() ? std::string() : config + "/Zentrivo";
}

LoadedSettings LoadSettings(const std::optional<FileStamp>& since) {
  LoadedSettings out{DefaultSettings(), std::nullopt, false};
  util::Result<std::string> folder = madeFolder();
  if (folder.err) {
    showError(kSettingsName, folder.err);
    return out;
  }
  const std::string path = folder.value + "/" + kSettingsName;
  if (!since) sweepWritesOf(path);
  OpenedFile opened = openForReading(path);
  if (opened.err) {
    showError(path, opened.err);
    return out;
  }
  if (since == opened.stamp) return out;
  if (opened.stamp.Size == 0) return {DefaultSettings(), opened.stamp, true};
  std::fputs("read settings\n", stderr);
  util::Result<std::string> bytes = util::ReadRegularFile(opened.file.Fd(), kMaxSettingsSize);
  if (bytes.err) {
    showError(path, bytes.err);
    return out;
  }
  util::Result<Settings> settings = DecodeSettings(bytes.value);
  if (settings.err) {
    showError(path, settings.err);
    return out;
  }
  return {std::move(settings.value), opened.stamp, true};
}

std::optional<FileStamp> StoreSettings(const Settings& settings, util::SystemCalls& calls) {
  return replace(kSettingsName, EncodeSettings(settings), calls);
}

Info LoadInfo() {
  util::Result<std::string> folder = madeFolder();
  if (folder.err) {
    showError(kInfoName, folder.err);
    return {};
  }
  const std::string path = folder.value + "/" + kInfoName;
  sweepWritesOf(path);
  OpenedFile opened = openForReading(path);
  if (opened.err) {
    showError(path, opened.err);
    return {};
  }
  if (opened.stamp.Size == 0) return {};
  util::Result<std::string> bytes = util::ReadRegularFile(opened.file.Fd(), kMaxSettingsSize);
  if (bytes.err) {
    showError(path, bytes.err);
    return {};
  }
  util::Result<Info> info = DecodeInfo(bytes.value);
  if (info.err) {
    showError(path, info.err);
    return {};
  }
  return std::move(info.value);
}

void StoreInfo(const Info& info, util::SystemCalls& calls) {
  replace(kInfoName, EncodeInfo(info), calls);
}

}  // namespace ui
