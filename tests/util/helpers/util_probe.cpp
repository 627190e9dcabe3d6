// A small program that the file and process tests start, to look at the
// exclusive open and at further copies from another process.
//
//   util_probe args OUT [ARG...]        writes its arguments and the targets of
//                                       its descriptors above 2 into OUT
//   util_probe spawn OUT LOCK [ARG...]  holds LOCK open exclusively, starts a
//                                       further copy of itself as
//                                       "args OUT ARG...", waits for it and
//                                       exits 0 when no child, zombie or
//                                       running, is left
//   util_probe lock PATH MSG            opens PATH exclusively: exit 0, or 1
//                                       with the error text in MSG

#include <dirent.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "util/file.h"
#include "util/run_self.h"

namespace {

namespace fs = std::filesystem;

// Entries are terminated by a zero byte, so any argument text survives.
int writeArgs(const std::string& out, int argc, char** argv) {
  std::string data;
  for (int i = 0; i < argc; ++i) data += std::string(argv[i]) + '\0';
  for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
    const int fd = std::stoi(entry.path().filename().string());
    std::error_code ec;
    const auto target = fs::read_symlink(entry.path(), ec);
    if (fd > 2 && !ec) data += "fd:" + target.string() + '\0';
  }
  const std::string tmp = out + ".tmp";
  std::ofstream(tmp, std::ios::binary) << data;
  fs::rename(tmp, out);  // the reader sees all of it or nothing
  return 0;
}

// 'Z' for a zombie child, 'R' for any other child, 0 for none.
char childState() {
  const std::string self = std::to_string(getpid());
  char state = 0;
  for (const auto& entry : fs::directory_iterator("/proc")) {
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    if (!std::getline(stat, line)) continue;
    const auto close = line.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream rest(line.substr(close + 1));
    std::string s, ppid;
    rest >> s >> ppid;
    if (ppid == self) state = s == "Z" && state != 'R' ? 'Z' : 'R';
  }
  return state;
}

int spawn(const std::string& out, const std::string& lock, std::vector<std::string> args) {
  auto [file, err] = util::ExclusiveOpen(lock);
  if (err) {
    std::cerr << "lock: " << err->Error() << "\n";
    return 5;
  }
  args.insert(args.begin(), {"args", out});
  if (util::Err e = util::RunSelf(args)) {
    std::cerr << "run: " << e->Error() << "\n";
    return 2;
  }
  using namespace std::chrono;
  const auto deadline = steady_clock::now() + seconds(20);
  while (!fs::exists(out) && steady_clock::now() < deadline)
    std::this_thread::sleep_for(milliseconds(5));
  char state = 'R';
  while ((state = childState()) != 0 && steady_clock::now() < deadline) {
    std::this_thread::sleep_for(milliseconds(5));
  }
  return state == 0 ? 0 : state == 'Z' ? 3 : 4;
}

int lock(const std::string& path, const std::string& msg) {
  auto [file, err] = util::ExclusiveOpen(path);
  if (!err) return 0;
  std::ofstream(msg, std::ios::binary) << err->Error();
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> a(argv + 1, argv + argc);
  if (a.size() >= 2 && a[0] == "args") return writeArgs(a[1], argc, argv);
  if (a.size() >= 3 && a[0] == "spawn") return spawn(a[1], a[2], {a.begin() + 3, a.end()});
  if (a.size() == 3 && a[0] == "lock") return lock(a[1], a[2]);
  std::cerr << "usage: util_probe args|spawn|lock ...\n";
  return 64;
}
