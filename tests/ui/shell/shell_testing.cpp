/*
 * Gives the shell tests temporary folders, redirected user folders, plain file access, a scripted
 * shell UI and child processes reached over pipes. RecordingShellUi notes each request and answers
 * it inside the same call from queues the test fills beforehand; an empty queue counts as a cancel
 * or a no. Error and information boxes can instead be held open until closeBoxes, and postponed
 * work runs when the test calls runLater. A Child is started with its input and output piped, is
 * spoken to in lines, and is reaped by wait or by its destructor.
 */
#include "ui/shell/shell_testing.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <utility>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "qt/gui_event_loop.h"
#include "util/executable.h"

// Passed on to started children, so changes made by UserFolderEnv reach them too.
extern char** environ;

namespace shelltest {

// mkdtemp writes the final name over the X characters, so it needs a writable buffer of our own.
TempFolder::TempFolder() {
  std::string pattern = (fs::temp_directory_path() / "ui_shell_XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

// Uses the error_code overloads throughout, since an exception leaving a destructor would end the
// test program.
TempFolder::~TempFolder() {
  std::error_code ec;
  // Permissions a test took away would stop the removal.
  for (auto it = fs::recursive_directory_iterator(path_, ec); !ec && it != fs::end(it);
       it.increment(ec)) {
    // The iterator enters a directory on the increment after visiting it, so its permissions are
    // back before the walk goes in.
    if (it->is_directory(ec)) fs::permissions(it->path(), fs::perms::owner_all, ec);
  }
  fs::remove_all(path_, ec);
}

std::vector<std::string> TempFolder::names() const {
  std::vector<std::string> out;
  for (const auto& entry : fs::directory_iterator(path_)) {
    out.push_back(entry.path().filename().string());
  }
  // Directory order is unspecified; sorting lets tests compare with a fixed list.
  std::sort(out.begin(), out.end());
  return out;
}

UserFolderEnv::UserFolderEnv(const fs::path& base) {
  for (const char* name : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME"}) {
    const char* old = getenv(name);
    // Copies the text, because the setenv calls below may invalidate the pointer. nullopt means
    // the variable was not set, which differs from set but empty.
    saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
  }
  setenv("XDG_CONFIG_HOME", (base / "config").c_str(), 1);
  setenv("XDG_CACHE_HOME", (base / "cache").c_str(), 1);
}

UserFolderEnv::~UserFolderEnv() {
  for (const auto& [name, value] : saved_) {
    if (value) {
      setenv(name.c_str(), value->c_str(), 1);
    } else {
      // Setting it to an empty text would not restore a variable that was absent.
      unsetenv(name.c_str());
    }
  }
}

// A file that cannot be opened reads as an empty string, just like an empty file.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

void writeFile(const std::string& path, const std::string& bytes) {
  // The temporary stream is closed at the end of this statement, so the bytes are written out
  // before the function returns.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// lstat reports on a symbolic link itself, not its target. Failure gives 07777, which no masked
// result (at most 0777) can equal.
unsigned permissions(const std::string& path) {
  struct stat st;
  if (lstat(path.c_str(), &st) != 0) return 07777;
  return st.st_mode & 0777;
}

// Unless boxes are held, closed runs before this returns, so callers must cope with an immediate
// answer.
void RecordingShellUi::ShowError(const std::string& text, std::function<void()> closed) {
  errors.push_back(text);
  if (holdBoxes) {
    openBoxes_.push_back(std::move(closed));
  } else if (closed) {
    closed();
  }
}

void RecordingShellUi::ShowInfo(const std::string& text, std::function<void()> closed) {
  infos.push_back(text);
  if (holdBoxes) {
    openBoxes_.push_back(std::move(closed));
  } else if (closed) {
    closed();
  }
}

void RecordingShellUi::closeBoxes() {
  // The list is emptied before the callbacks run, so a box opened by one of them goes into a new
  // list and stays open until the next closeBoxes.
  for (auto& closed : std::exchange(openBoxes_, {})) {
    if (closed) closed();
  }
}

void RecordingShellUi::AskToSave(const std::string& text,
                                 std::function<void(ui::SaveAnswer)> answered) {
  questions.push_back(text);
  ui::SaveAnswer answer = ui::SaveAnswer::Cancel;
  if (!saveAnswers.empty()) {
    answer = saveAnswers.front();
    // Taken off the queue before the callback runs, so a question asked from within it gets the
    // next answer.
    saveAnswers.pop_front();
  }
  answered(answer);
}

void RecordingShellUi::AskYesNo(const std::string& text, std::function<void(bool yes)> answered) {
  questions.push_back(text);
  bool yes = false;
  if (!yesNoAnswers.empty()) {
    yes = yesNoAnswers.front();
    yesNoAnswers.pop_front();
  }
  answered(yes);
}

void RecordingShellUi::ChooseFile(ui::FileDialogMode mode,
                                  std::function<void(std::optional<std::string>)> chosen) {
  dialogs.push_back(mode);
  std::optional<std::string> answer;
  if (!fileAnswers.empty()) {
    answer = fileAnswers.front();
    fileAnswers.pop_front();
  }
  chosen(answer);
}

void RecordingShellUi::ChooseFont(const qt::Font& font,
                                  std::function<void(std::optional<qt::Font>)> chosen) {
  // Records the preset the dialog was given, not the answer.
  fontDialogs.push_back(font);
  std::optional<qt::Font> answer;
  if (!fontAnswers.empty()) {
    answer = fontAnswers.front();
    fontAnswers.pop_front();
  }
  chosen(answer);
}

util::Err RecordingShellUi::RunSelf(const std::vector<std::string>& arguments) {
  // Recorded even when runSelfFailure makes the start fail.
  started.push_back(arguments);
  return runSelfFailure;
}

void RecordingShellUi::runLater() {
  while (!later.empty()) {
    auto f = std::move(later.front());
    // Removed before it is called, so a function may queue more work; that work also runs before
    // this returns.
    later.pop_front();
    f();
  }
}

void runCommand(const ui::Command& command) {
  // Subscribing is what runs the command; its value and its completion are ignored.
  rx::Subscribe(command, qt::GuiEventLoop(),
                rx::Callback2<rx::EmptyValue>([](const rx::EmptyValue&) {}, [] {}));
}

// Builds one graph whose descriptions add up to bytes. 250 KiB gives items of 100, 100 and 50 KiB,
// and 0 gives a graph without items.
ui::Data BulkyData(std::size_t bytes, char letter) {
  ui::Data data = ui::BlankData();
  constexpr std::size_t kPerItem = 100 * 1024;
  ui::Graph graph = ui::BlankGraph();
  for (std::size_t have = 0; have < bytes; have += kPerItem) {
    ui::GraphItem item;
    item.Function = ui::ExprBlank();
    item.Description = std::string(std::min(kPerItem, bytes - have), letter);
    graph.Items.push_back(std::move(item));
  }
  data.GraphList.push_back(std::move(graph));
  return data;
}

std::string HelperPath(const std::string& name) {
  return util::ExecutableDir() + "/" + name;
}

Child::Child(std::vector<std::string> args, bool mergeErrors) {
  int fds[2], ins[2];
  // Close-on-exec keeps the parent's pipe ends out of children, while the dup2 copies stay open. A
  // child holding the write end of its own input would never see it end.
  if (pipe2(fds, O_CLOEXEC) != 0 || pipe2(ins, O_CLOEXEC) != 0) {
    throw std::runtime_error("pipe failed");
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  posix_spawn_file_actions_adddup2(&actions, ins[0], 0);
  if (mergeErrors) posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
  std::vector<char*> argv;
  // These pointers lead into args, which must stay unchanged until posix_spawn returns.
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const int code = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // While the parent kept this write end open, reading would never reach the end of the child's
  // output.
  close(fds[1]);
  close(ins[0]);
  out_ = fds[0];
  in_ = ins[1];
  if (code != 0) throw std::runtime_error("cannot start " + args[0]);
}

Child::~Child() {
  if (in_ >= 0) close(in_);
  if (!waited_) {
    // Killed first, so that the wait cannot block on a program that is still running.
    kill(pid_, SIGKILL);
    wait();
  }
  close(out_);
}

// Text past the newline stays buffered: after reading "ab\ncd" this returns "ab" and keeps "cd".
// At the end of output it returns the unfinished rest, then empty strings, which look the same as
// blank lines.
std::string Child::readLine() {
  for (;;) {
    if (const auto end = buffer_.find('\n'); end != std::string::npos) {
      std::string line = buffer_.substr(0, end);
      buffer_.erase(0, end + 1);
      return line;
    }
    char chunk[4096];
    const ssize_t n = read(out_, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return std::exchange(buffer_, {});
    buffer_.append(chunk, static_cast<std::size_t>(n));
  }
}

void Child::writeLine(const std::string& line) {
  const std::string text = line + "\n";
  // A pipe may accept only part of the text, so this goes on from where the last write stopped.
  for (std::size_t done = 0; done < text.size();) {
    const ssize_t n = write(in_, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

std::string Child::readRest() {
  // Not line by line: an empty line is not the end.
  std::string all = std::exchange(buffer_, {});
  for (;;) {
    char chunk[4096];
    const ssize_t n = read(out_, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return all;
    all.append(chunk, static_cast<std::size_t>(n));
  }
}

// Closing the input lets a child that reads to the end finish. Output is not read here, so a child
// that fills the pipe would block; call readRest first. Death by a signal gives 128 plus its
// number, so SIGKILL (9) gives 137.
int Child::wait() {
  if (in_ >= 0) close(std::exchange(in_, -1));
  int status = 0;
  while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  // Keeps the destructor from killing by a process id the system may have reused.
  waited_ = true;
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return WEXITSTATUS(status);
}

}  // namespace shelltest
