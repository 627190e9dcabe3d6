/*
 * Tries the replacing of files, and the sweeping of leftover temporaries, on real files in a
 * folder made for each test. New bytes go to a temporary beside the target, which then takes the
 * target's place, so most tests compare the folder's listing to show that no temporary stays
 * behind. The functions take the system calls as an object. Interposed uses this to change the
 * folder at a chosen moment in the middle of an operation, as another program might.
 */
#include "util/file_replace.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <vector>

#include "support/long_names.h"
#include "util/file.h"
#include "util/file_names.h"
#include "util/file_read.h"
#include "util/system_error.h"
#include "util/temporary_sweep.h"

namespace {

namespace fs = std::filesystem;

// Gives each test an empty folder of its own and removes it afterwards, so names() lists only what
// the test and the tested code have put there.
class Replacing : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the six X in place, so it needs a writable buffer, and dir_ may be set
    // only after the call.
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
    // The unnamed stream is closed at the end of the statement, so the bytes are in the file
    // before the next line runs.
    std::ofstream(p, std::ios::binary) << bytes;
  }

  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir_)) out.push_back(e.path().filename().string());
    // A directory iterator gives no particular order, so expected lists have to be sorted as well.
    std::sort(out.begin(), out.end());
    return out;
  }
  util::FileId idOf(const std::string& p) const {
    struct stat st;
    // Looks at the name itself without following a link, so pass the file and not a link to it.
    EXPECT_EQ(lstat(p.c_str(), &st), 0) << p;
    return util::IdOf(st);
  }

  fs::path dir_;
  util::SystemCalls& calls_ = util::RealSystemCalls();
};

// Runs a step of its own right before a call of one kind, once.
class Interposed : public util::SystemCalls {
 public:
  Interposed(util::SysCall call, std::function<void()> step) : call_(call), step_(std::move(step)) {}

 protected:
  int Before(util::SysCall call) override {
    // The step is taken out before it runs, so neither a later call of this kind nor one made by
    // the step itself can run it again.
    if (call == call_ && step_) std::exchange(step_, nullptr)();
    return 0;
  }

 private:
  util::SysCall call_;
  std::function<void()> step_;
};

TEST_F(Replacing, LinksResolveToTheFileTheyName) {
  fs::create_directory(dir_ / "sub");
  write(path("sub/real"), "x");
  // A relative link counts from the folder that holds it, not from the working directory. "abs"
  // leads here by a full path, so resolving it takes two hops of different kinds.
  fs::create_symlink("sub/real", dir_ / "rel");
  fs::create_symlink(path("rel"), dir_ / "abs");
  fs::create_symlink("loop", dir_ / "loop");
  fs::create_symlink("gone", dir_ / "dangling");
  EXPECT_EQ(util::ResolveLinks(calls_, path("abs")).value, path("sub/real"));
  EXPECT_EQ(util::ResolveLinks(calls_, path("missing")).value, path("missing"));
  // A dangling link is no error: the result is the path it leads to, where a new file can then be
  // made.
  EXPECT_EQ(util::ResolveLinks(calls_, path("dangling")).value, path("gone"));
  EXPECT_EQ(util::ResolveLinks(calls_, path("loop")).err->Error(),
            "look up " + path("loop") + ": " + util::SystemErrorText(ELOOP));
  EXPECT_EQ(util::FolderOf("a.vexil"), ".");
  EXPECT_EQ(util::FolderOf("/a.vexil"), "/");
  EXPECT_EQ(util::BaseName("/x/y/a.vexil"), "a.vexil");
}

TEST_F(Replacing, NewFilesHaveExactlyTheirModeAndNeverReuseAName) {
  // This mask would narrow 0644 to 0600 if the mode were only passed to the creating call. It
  // belongs to the whole process, so it is put back before the first assertion can leave the test.
  const mode_t old = umask(077);
  util::Result<util::File> made = util::WriteNew(calls_, path("new"), 0644, "bytes");
  umask(old);
  ASSERT_EQ(made.err, nullptr);
  struct stat st;
  ASSERT_EQ(stat(path("new").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u) << "not narrowed by the umask";
  EXPECT_EQ(read(path("new")), "bytes");

  write(path("victim"), "keep");
  // Creating must fail on the link itself. If it were followed, "other" would end up in the
  // victim.
  fs::create_symlink(path("victim"), dir_ / "planted");
  for (const char* name : {"new", "planted"}) {
    util::Result<util::File> again = util::WriteNew(calls_, path(name), 0600, "other");
    EXPECT_EQ(util::FindCause<util::SystemError>(again.err)->Code(), EEXIST) << name;
  }
  EXPECT_EQ(read(path("new")), "bytes");
  EXPECT_EQ(read(path("victim")), "keep");
}

// A replaced file keeps its permission bits; only a file made new gets the
// mode asked for, also where a link to a file that does not exist yet
// leads (the link is followed and kept).
TEST_F(Replacing, ReplaceKeepsTheLinkAndTheModeAndLeavesNoTemporary) {
  write(path("target"), "old");
  // Differs from the 0640 asked for below, so the check can tell a kept mode from a requested one.
  ASSERT_EQ(chmod(path("target").c_str(), 0604), 0);
  fs::create_symlink("target", dir_ / "link");
  util::Replaced r = util::ReplaceFile(calls_, path("link"), "new", {.mode = 0640});
  ASSERT_EQ(r.err, nullptr);
  EXPECT_TRUE(r.replaced);
  EXPECT_TRUE(fs::is_symlink(dir_ / "link"));
  EXPECT_EQ(read(path("target")), "new");
  EXPECT_EQ(fs::status(dir_ / "target").permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
  // The link and its target: a forgotten temporary would be a third entry.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 2);

  const auto madeWith0640 = [](const fs::path& p) {
    return fs::status(p).permissions() ==
           (fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  };
  r = util::ReplaceFile(calls_, path("fresh"), "made", {.mode = 0640});
  EXPECT_TRUE(r.replaced);
  EXPECT_EQ(read(path("fresh")), "made");
  EXPECT_TRUE(madeWith0640(dir_ / "fresh"));
  fs::create_directory(dir_ / "elsewhere");
  // The link leads into another folder, so the check after it counts the entries there, where a
  // leftover beside the target would show.
  fs::create_symlink("elsewhere/gone", dir_ / "dangling");
  r = util::ReplaceFile(calls_, path("dangling"), "new", {.mode = 0640});
  ASSERT_EQ(r.err, nullptr);
  EXPECT_TRUE(r.replaced);
  EXPECT_TRUE(fs::is_symlink(dir_ / "dangling"));
  EXPECT_EQ(read(path("elsewhere/gone")), "new");
  EXPECT_TRUE(madeWith0640(dir_ / "elsewhere/gone"));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "elsewhere"), fs::directory_iterator()), 1);
}

// A name that names a FIFO, a device or a folder, directly or through a
// link, is refused with the reason and nothing is written anywhere.
TEST_F(Replacing, OnlyARegularFileOrANewNameIsReplaced) {
  ASSERT_EQ(mkfifo(path("fifo").c_str(), 0600), 0);
  fs::create_directory(dir_ / "folder");
  // The result is kept instead of asserted, so that without the needed rights only the device case
  // is skipped.
  const bool device = mknod(path("device").c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0;
  fs::create_symlink("fifo", dir_ / "to-fifo");
  fs::create_symlink("folder", dir_ / "to-folder");
  fs::create_symlink("device", dir_ / "to-device");
  struct Case {
    std::string name, target, kind;
  } cases[] = {
      {"fifo", "fifo", "a FIFO"},
      {"to-fifo", "fifo", "a FIFO"},
      {"to-folder", "folder", "a folder"},
      {"to-device", "device", "a device"},
  };
  const std::vector<std::string> before = names();
  for (const auto& c : cases) {
    if (c.kind == "a device" && !device) continue;  // mknod needs root
    SCOPED_TRACE(c.name);
    util::Replaced r = util::ReplaceFile(calls_, path(c.name), "{}", {});
    EXPECT_FALSE(r.replaced);
    ASSERT_NE(r.err, nullptr);
    // The message names the file at the end of the link: for "to-fifo" it says "fifo".
    EXPECT_EQ(r.err->Error(), "replace " + path(c.target) + ": Not a regular file (" + c.kind + ")");
    EXPECT_EQ(names(), before) << "no temporary, nothing replaced";
  }
  // The listing alone would not notice a FIFO replaced by a regular file of the same name, so the
  // kinds are checked too.
  EXPECT_TRUE(fs::is_fifo(dir_ / "fifo"));
  if (device) {
    EXPECT_TRUE(fs::is_character_file(dir_ / "device"));
  }
}

// With an expected file, only that file is replaced: a link repointed, a
// file put in its place or a name removed is refused, and so is a change
// between preparing and committing.
TEST_F(Replacing, AnExpectedFileMustStillBeTheOneNamed) {
  write(path("a"), "a");
  write(path("b"), "b");
  fs::create_symlink("a", dir_ / "link");
  // This refusal quotes the name as the caller gave it, the link, unlike the one for a wrong kind
  // of file, which quotes the target.
  const std::string moved = "replace " + path("link") +
                            ": the name no longer names the file that was opened (it was moved, "
                            "replaced or removed)";
  // The identity is that of "a", not of the link, because links are resolved before the
  // comparison.
  util::ReplaceOptions options{.expected = idOf(path("a"))};
  util::Replaced r = util::ReplaceFile(calls_, path("link"), "a2", options);
  ASSERT_TRUE(r.replaced);
  EXPECT_EQ(read(path("a")), "a2");
  // The replacement put a different file under "a", so its identity has to be read again. With the
  // old one, the refusals below would prove nothing about the link.
  options.expected = idOf(path("a"));

  fs::remove(dir_ / "link");
  fs::create_symlink("b", dir_ / "link");
  r = util::ReplaceFile(calls_, path("link"), "a3", options);
  EXPECT_FALSE(r.replaced);
  EXPECT_EQ(r.err->Error(), moved);
  EXPECT_EQ(read(path("a")), "a2");
  EXPECT_EQ(read(path("b")), "b");

  fs::remove(dir_ / "link");
  fs::create_symlink("gone", dir_ / "link");
  EXPECT_EQ(util::ReplaceFile(calls_, path("link"), "a3", options).err->Error(), moved);
  // Without an expected file, a dangling link would have had its target made. Here nothing may
  // appear.
  EXPECT_FALSE(fs::exists(dir_ / "gone"));

  // Prepared for "a", which is then replaced by a FIFO, or by another file.
  fs::remove(dir_ / "link");
  fs::create_symlink("a", dir_ / "link");
  // Each round ends by renaming the original back. A rename keeps the file's identity, so the
  // expected one still holds in the second round.
  for (const bool fifo : {true, false}) {
    util::Result<util::Replacement> prepared =
        util::PrepareReplacement(calls_, path("link"), "a4", options);
    ASSERT_EQ(prepared.err, nullptr);
    EXPECT_EQ(prepared.value.Target(), path("a"));
    // Happens after the preparation has accepted "a", so only a second look at commit time can
    // notice it.
    fs::rename(dir_ / "a", dir_ / "a.old");
    if (fifo) {
      ASSERT_EQ(mkfifo(path("a").c_str(), 0600), 0);
    } else {
      write(path("a"), "planted");
    }
    r = prepared.value.Commit();
    EXPECT_FALSE(r.replaced);
    EXPECT_EQ(r.err->Error(), fifo ? "replace " + path("a") + ": Not a regular file (a FIFO)" : moved);
    // The prepared value is still alive here, so the refused commit itself must have removed the
    // temporary, not the destructor.
    EXPECT_EQ(names(), (std::vector<std::string>{"a", "a.old", "b", "link"})) << "no temporary";
    fs::remove(dir_ / "a");
    fs::rename(dir_ / "a.old", dir_ / "a");
  }

  // Dropped unused, a prepared replacement leaves nothing.
  { util::Result<util::Replacement> dropped = util::PrepareReplacement(calls_, path("a"), "x", {}); }
  EXPECT_EQ(names(), (std::vector<std::string>{"a", "b", "link"}));
}

// A fresh name takes nothing that is there, not even a dangling link, which
// would lead the new file elsewhere.
TEST_F(Replacing, AFreshNameMustNameNothing) {
  write(path("taken"), "keep");
  fs::create_symlink("elsewhere", dir_ / "dangling");
  for (const char* name : {"taken", "dangling"}) {
    util::Replaced r = util::ReplaceFile(calls_, path(name), "new", {.fresh = true});
    EXPECT_FALSE(r.replaced) << name;
    // The dangling link must count as taken as well, although a lookup that follows it finds
    // nothing.
    EXPECT_EQ(util::FindCause<util::SystemError>(r.err)->Code(), EEXIST) << name;
  }
  EXPECT_EQ(read(path("taken")), "keep");
  // "elsewhere" is missing from this list, which shows that nothing was made through the link.
  EXPECT_EQ(names(), (std::vector<std::string>{"dangling", "taken"}));
  util::Replaced r = util::ReplaceFile(calls_, path("new"), "made", {.fresh = true});
  EXPECT_TRUE(r.replaced);
  EXPECT_EQ(read(path("new")), "made");
}

TEST_F(Replacing, NamesUpToTheLimitAreReplaced) {
  for (const bool japanese : {false, true}) {
    for (std::size_t bytes = 240; bytes <= 255; ++bytes) {
      const std::string name = LongName(bytes, japanese);
      SCOPED_TRACE(bytes);
      write(path(name), "old");
      // A temporary adds at least 31 bytes to the file's name, so from 240 on an unshortened one
      // would exceed the limit of 255 and could not be created.
      util::Replaced r = util::ReplaceFile(calls_, path(name), "new", {.lock = true});
      ASSERT_EQ(r.err, nullptr) << r.err->Error();
      EXPECT_EQ(read(path(name)), "new");
      EXPECT_EQ(names(), std::vector<std::string>{name});
      // Clears the folder for the next round, whose listing expects a single name.
      fs::remove(path(name));
    }
  }
}

// A locked temporary is locked from the moment it exists: a sweep of
// another copy leaves it alone. One that a sweep took first, or removed
// before the lock, is given up for another name.
TEST_F(Replacing, ALockedTemporaryIsNeverLostToASweep) {
  write(path("doc"), "old");
  // Finds the temporaries of "doc" by the program's own rule, since their random part cannot be
  // known beforehand.
  auto temporaries = [&] {
    std::vector<std::string> out;
    for (const std::string& n : names()) {
      if (util::IsTemporaryOf(n, "doc", 255)) out.push_back(path(n));
    }
    return out;
  };
  std::string seen;
  // Runs when the temporary exists but has no bytes yet, the earliest moment at which a sweep
  // could mistake it for a leftover.
  Interposed atWrite(util::SysCall::Write, [&] {
    // A failed ASSERT leaves only this lambda. "seen" then stays empty, and the comparison below
    // fails as well.
    ASSERT_EQ(temporaries().size(), 1u);
    seen = util::ExclusiveOpen(temporaries()[0]).err->Error();
  });
  ASSERT_TRUE(util::ReplaceFile(atWrite, path("doc"), "new", {.lock = true}).replaced);
  EXPECT_EQ(seen, "File is already open in this or another program");

  // Removes the temporary between its creation and its lock. The lock would then be on a file that
  // no longer has a name, so another has to be made. The step runs once, so the second attempt
  // goes through.
  Interposed removedFirst(util::SysCall::Lock, [&] {
    for (const std::string& t : temporaries()) fs::remove(t);
  });
  ASSERT_TRUE(util::ReplaceFile(removedFirst, path("doc"), "newer", {.lock = true}).replaced);
  EXPECT_EQ(read(path("doc")), "newer");
  EXPECT_EQ(names(), std::vector<std::string>{"doc"});

  // Declared outside the lambda so that the file stays open, and its lock held, for the rest of
  // the test.
  util::File sweep;
  Interposed lockedFirst(util::SysCall::Lock, [&] {
    sweep = std::move(util::ExclusiveOpen(temporaries().at(0)).value);
  });
  ASSERT_TRUE(util::ReplaceFile(lockedFirst, path("doc"), "newest", {.lock = true}).replaced);
  EXPECT_EQ(read(path("doc")), "newest");
  ASSERT_TRUE(sweep.IsOpen());
  // The replacement must not remove a temporary that another holder has locked, even though it
  // created that file itself.
  EXPECT_EQ(temporaries(), std::vector<std::string>{sweep.Name()}) << "only the sweep's is left";
}

// A sweep takes only the temporaries that this program made for that very
// file and no running write holds: the user's look-alike files, another
// file's temporaries (also of a long name with the same kept beginning),
// links and FIFOs stay.
TEST_F(Replacing, ASweepTakesOnlyUnheldTemporariesOfThatFile) {
  // Long names are shortened to fit a limit, so the names made here need the limit of this very
  // folder to be recognised by the sweep.
  const std::size_t nameMax = util::NameMax(dir_.string());
  const std::string notes = "notes.vexil";
  const std::string doc = LongName(248, false);
  // Shares the first 240 bytes with doc, more than a shortened name keeps within 255. Only the
  // hashes tell the two temporaries apart.
  const std::string other = doc.substr(0, 240) + "b.vexil";
  const std::string killedLong = util::TemporaryName(doc, "killedaa", nameMax);
  const std::string othersTemp = util::TemporaryName(other, "killedaa", nameMax);
  ASSERT_EQ(killedLong.substr(0, 200), othersTemp.substr(0, 200)) << "a long shared beginning";
  const std::string killed = util::TemporaryName(notes, "killedaa", nameMax);
  const std::string held = util::TemporaryName(notes, "held0000", nameMax);
  const std::string toVictim = util::TemporaryName(notes, "linkaaaa", nameMax);
  const std::string fifo = util::TemporaryName(notes, "fifoaaaa", nameMax);
  // These are the names that must survive. The first three, used again by index below, look like
  // temporaries but carry no check.
  std::vector<std::string> want = {".notes.vexil.20250101.tmp", ".notes.vexil.draft001.tmp",
                                   ".notes.vexil.abcdefgh.tmp", held, toVictim, fifo,
                                   othersTemp, "victim"};
  // The link and the FIFO are left out because they are made separately below. Only killed and
  // killedLong are meant to go.
  for (const std::string& name : {killed, killedLong, held, othersTemp, want[0], want[1], want[2]}) {
    write(path(name), "bytes of " + name.substr(0, 3));
  }
  write(path("victim"), "precious");
  // The name is a valid temporary's, so it is the kind of file that must stop the sweep, which may
  // neither remove the link nor touch the file behind it.
  fs::create_symlink("victim", dir_ / toVictim);
  ASSERT_EQ(mkfifo(path(fifo).c_str(), 0600), 0);
  // Stands for a write in progress: the lock lasts as long as this file is open.
  util::Result<util::File> running = util::ExclusiveOpen(path(held));
  ASSERT_EQ(running.err, nullptr);

  // One sweep for each document. The second must pass over othersTemp, whose name begins like
  // those it is looking for.
  util::SweepTemporaries(calls_, dir_.string(), notes);
  util::SweepTemporaries(calls_, dir_.string(), doc);
  std::sort(want.begin(), want.end());
  EXPECT_EQ(names(), want);
  EXPECT_EQ(read(path("victim")), "precious");

  // Once its write has ended, the held one goes too.
  running.value.Close();
  util::SweepTemporaries(calls_, dir_.string(), notes);
  // From here on the name must be gone, because nothing but the lock had protected it.
  want.erase(std::find(want.begin(), want.end(), held));
  EXPECT_EQ(names(), want);
}

TEST_F(Replacing, ReadingTakesRegularFilesUpToALimit) {
  write(path("small"), std::string(1000, 'a'));
  ASSERT_EQ(mkfifo(path("fifo").c_str(), 0600), 0);
  struct Case {
    std::string path;
    std::size_t limit;
    // Empty means that the read must succeed. The file has exactly 1000 bytes, so a limit of 1000
    // is still enough and 999 is not.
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
    // Without O_NONBLOCK, opening a FIFO that has no writer would wait for ever. A folder can be
    // opened for reading too, so the refusal has to come from the read function.
    const int fd = open(c.path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    // /dev/zero never comes to an end, and the expected message names its kind and not its size,
    // so the kind is judged before the limit.
    util::Result<std::string> r = util::ReadRegularFile(fd, c.limit);
    close(fd);
    EXPECT_EQ(r.err ? r.err->Error() : "", c.error);
    if (c.error.empty()) {
      EXPECT_EQ(r.value.size(), 1000u);
    }
  }
}

}  // namespace
