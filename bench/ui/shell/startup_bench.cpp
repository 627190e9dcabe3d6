// Start-up of the program in this process, offscreen: from the toolkit's
// start to the first paint of the main window and its worksheet, with a
// document of 50 lines named on the command line. Each turn tears the run
// down again (not timed); the toolkit itself starts once per process, so
// the first start of the process, toolkit and tables included, is given as
// the counter first_start_ms.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bridge/testing/loop.h"
#include "qt/toolkit_constants.h"
#include "ui/document/data_json.h"
#include "ui/expr/expr_text.h"
#include "ui/shell/document_file.h"
#include "ui/shell/program_startup.h"
#include "ui/shell/settings_file.h"

namespace {

namespace fs = std::filesystem;

// Private configuration and cache folders holding a 50-line document, and
// an info file saying the terms of use were seen: a start as every start
// after the first.
class StartFolder {
 public:
  StartFolder() {
    path_ = (fs::temp_directory_path() / "bench_startup_XXXXXX").string();
    if (mkdtemp(path_.data()) == nullptr) std::abort();
    setenv("XDG_CONFIG_HOME", (path_ + "/config").c_str(), 1);
    setenv("XDG_CACHE_HOME", (path_ + "/cache").c_str(), 1);
    fs::create_directories(path_ + "/config/Zentrivo");
    fs::create_directories(path_ + "/cache");
    std::ofstream(path_ + "/config/Zentrivo/info.json") << "{\"disclaimer_version\": 1}\n";
    ui::Data data = ui::BlankFile().Data;
    for (int i = 0; i < 50; ++i) {
      const std::string n = std::to_string(i);
      data.Lines.push_back(
          {ui::ParseExpr("(= x" + n + " (* (+ a " + n + ") (/ 1 3)))").value, nullptr});
    }
    document_ = path_ + "/fifty.vexil";
    std::ofstream(document_, std::ios::binary) << ui::EncodeData(data).value;
  }
  ~StartFolder() { fs::remove_all(path_); }

  const std::string& Document() const { return document_; }

 private:
  std::string path_;
  std::string document_;
};

// Opens the first document of a started program and shows its main
// window; true once the main window and its central widget, the worksheet,
// have had their first paint, false when that took over 10 s.
bool openUntilPainted(const ui::StartedProgram& started, const std::vector<std::string>& arguments) {
  auto windowPainted = std::make_shared<bool>(false);
  auto worksheetPainted = std::make_shared<bool>(false);
  const qt::Pkg pkg = started.Root.pkg;
  started.Program.MainWindow.listen(qt::paintEvent(), false, pkg,
                                    [windowPainted](qt::Event) { *windowPainted = true; });
  started.Program.Worksheet.listen(qt::paintEvent(), false, pkg,
                                   [worksheetPainted](qt::Event) { *worksheetPainted = true; });
  ui::OpenFirstDocument(started, arguments);
  // A failed open would measure the start of a new document.
  if (started.Program.Switching.Val().Path != arguments.front()) {
    std::fprintf(stderr, "the document did not open\n");
    std::abort();
  }
  ui::ShowMainWindow(started);
  return varnel_testing::runLoopUntil([&] { return *windowPainted && *worksheetPainted; }, 10000);
}

void tearDown(ui::StartedProgram& started) {
  ui::EndProgram(started);
  varnel_testing::processPendingEvents();
  varnel_testing::flushDeferredDeletions();
}

void BM_StartupToFirstPaint(benchmark::State& state) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  const StartFolder folder;
  const std::vector<std::string> arguments{folder.Document()};
  static double firstStartMs = 0;
  if (firstStartMs == 0) {
    const auto begin = std::chrono::steady_clock::now();
    ui::PrepareProgram();
    ui::StartedProgram first = ui::StartProgram();
    if (!openUntilPainted(first, arguments)) std::abort();
    firstStartMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
    tearDown(first);
  }
  for (auto _ : state) {
    ui::StartedProgram started = ui::StartProgram();
    if (!openUntilPainted(started, arguments)) {
      state.SkipWithError("no first paint within 10 s");
      tearDown(started);
      break;
    }
    state.PauseTiming();
    tearDown(started);
    state.ResumeTiming();
  }
  state.counters["first_start_ms"] = firstStartMs;
}
BENCHMARK(BM_StartupToFirstPaint)->Unit(benchmark::kMillisecond);

}  // namespace
