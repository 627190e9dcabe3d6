#include "util/file_replace.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "util/file_read.h"
#include "util/system_error.h"

namespace {

namespace fs = std::filesystem;

class Replacing : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "util_replace_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string path(const std::string& name) const { return (dir_ / name).string(); }
  static std::string read(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
  }
  static void write(const std::string& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
  }

  fs::path dir_;
  util::SystemCalls& calls_ = util::RealSystemCalls();
};

TEST_F(Replacing, LinksResolveToTheFileTheyName) {
  fs::create_directory(dir_ / "sub");
  write(path("sub/real"), "x");
  fs::create_symlink("sub/real", dir_ / "rel");
  fs::create_symlink(path("rel"), dir_ / "abs");
  fs::create_symlink("loop", dir_ / "loop");
  fs::create_symlink("gone", dir_ / "dangling");
  EXPECT_EQ(util::ResolveLinks(calls_, path("abs")).value, path("sub/real"));
  EXPECT_EQ(util::ResolveLinks(calls_, path("missing")).value, path("missing"));
  EXPECT_EQ(util::ResolveLinks(calls_, path("dangling")).value, path("gone"));
  EXPECT_EQ(util::ResolveLinks(calls_, path("loop")).err->Error(),
            "look up " + path("loop") + ": " + util::SystemErrorText(ELOOP));
  EXPECT_EQ(util::FolderOf("a.vexil"), ".");
  EXPECT_EQ(util::FolderOf("/a.vexil"), "/");
  EXPECT_EQ(util::BaseName("/x/y/a.vexil"), "a.vexil");
}

TEST_F(Replacing, NewFilesHaveExactlyTheirModeAndNeverReuseAName) {
  const mode_t old = umask(077);
  util::Result<util::File> made = util::WriteNew(calls_, path("new"), 0644, "bytes");
  umask(old);
  ASSERT_EQ(made.err, nullptr);
  struct stat st;
  ASSERT_EQ(stat(path("new").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u) << "not narrowed by the umask";
  EXPECT_EQ(read(path("new")), "bytes");

  write(path("victim"), "keep");
  fs::create_symlink(path("victim"), dir_ / "planted");
  for (const char* name : {"new", "planted"}) {
    util::Result<util::File> again = util::WriteNew(calls_, path(name), 0600, "other");
    EXPECT_EQ(util::FindCause<util::SystemError>(again.err)->Code(), EEXIST) << name;
  }
  EXPECT_EQ(read(path("new")), "bytes");
  EXPECT_EQ(read(path("victim")), "keep");
}

TEST_F(Replacing, ReplaceKeepsTheLinkAndLeavesNoTemporary) {
  write(path("target"), "old");
  fs::create_symlink("target", dir_ / "link");
  util::Replaced r = util::ReplaceFile(calls_, path("link"), "new", {.mode = 0640});
  ASSERT_EQ(r.err, nullptr);
  EXPECT_TRUE(r.replaced);
  EXPECT_TRUE(fs::is_symlink(dir_ / "link"));
  EXPECT_EQ(read(path("target")), "new");
  EXPECT_EQ(fs::status(dir_ / "target").permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 2);

  // A missing file is made.
  r = util::ReplaceFile(calls_, path("fresh"), "made", {});
  EXPECT_TRUE(r.replaced);
  EXPECT_EQ(read(path("fresh")), "made");
}

TEST_F(Replacing, ReadingTakesRegularFilesUpToALimit) {
  write(path("small"), std::string(1000, 'a'));
  ASSERT_EQ(mkfifo(path("fifo").c_str(), 0600), 0);
  struct Case {
    std::string path;
    std::size_t limit;
    std::string error;
  } cases[] = {
      {path("small"), 1000, ""},
      {path("small"), 999, "File is larger than 999 bytes"},
      {path("fifo"), 1000, "Not a regular file (a FIFO)"},
      {dir_.string(), 1000, "Not a regular file (a folder)"},
      {"/dev/zero", 1000, "Not a regular file (a device)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const int fd = open(c.path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    util::Result<std::string> r = util::ReadRegularFile(fd, c.limit);
    close(fd);
    EXPECT_EQ(r.err ? r.err->Error() : "", c.error);
    if (c.error.empty()) {
      EXPECT_EQ(r.value.size(), 1000u);
    }
  }
}

}  // namespace
