#include "ui/shell/settings_file.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "qt/user_folders.h"
#include "ui/forms/shell_ui.h"
#include "ui/shell/settings_json.h"
#include "util/file.h"
#include "util/file_read.h"
#include "util/file_replace.h"
#include "util/system_error.h"

namespace ui {

namespace {

constexpr const char* kSettingsName = "settings.json";
constexpr const char* kInfoName = "info.json";

// A file that cannot be read fails again at every activation: one box at a
// time is enough.
bool boxShowing = false;

void showError(const std::string& text) {
  if (boxShowing) return;
  boxShowing = true;
  GetShellUi().ShowError(text, [] { boxShowing = false; });
}

void showError(const std::string& path, const util::Err& err) {
  showError(path + ": " + err->Error());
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

FileStamp stampOf(const struct stat& st) {
  return {st.st_dev, st.st_ino,
          static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
          st.st_size};
}

// The file opened for reading without waiting (a FIFO must not hold the
// window up), created empty and private when missing; regular files only.
struct OpenedFile {
  util::File file;
  FileStamp stamp;
  util::Err err;
};

OpenedFile openForReading(const std::string& path) {
  OpenedFile out;
  const int fd =
      open(path.c_str(), O_RDONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0600);
  if (fd < 0) {
    out.err = util::MakeError(util::SystemErrorText(errno));
    return out;
  }
  out.file = util::File(fd, path);
  struct stat st;
  if (fstat(fd, &st) != 0) {
    out.err = util::MakeError(util::SystemErrorText(errno));
  } else if (!S_ISREG(st.st_mode)) {
    out.err = util::NotRegularFile(st.st_mode);
  } else {
    out.stamp = stampOf(st);
  }
  return out;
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
  util::Replaced r = util::ReplaceFile(calls, path, bytes.value, {.mode = 0600});
  if (r.err) showError(path, r.err);
  if (!r.replaced) return std::nullopt;
  struct stat st;
  if (fstat(r.file.Fd(), &st) != 0) return std::nullopt;
  return stampOf(st);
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
