// The settings file: the check made each time the application becomes
// active while nothing changed, and a commit's write.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>

#include "quiet_shell_ui.h"
#include "ui/shell/settings_file.h"

namespace {

namespace fs = std::filesystem;

using QuietUi = bench_ui::QuietShellUi;

// A private configuration folder for one benchmark.
class ConfigFolder {
 public:
  ConfigFolder() {
    path_ = (fs::temp_directory_path() / "bench_settings_XXXXXX").string();
    if (mkdtemp(path_.data()) == nullptr) std::abort();
    setenv("XDG_CONFIG_HOME", path_.c_str(), 1);
    ui::SetShellUi(&ui_);
  }
  ~ConfigFolder() {
    ui::SetShellUi(nullptr);
    fs::remove_all(path_);
  }

 private:
  std::string path_;
  QuietUi ui_;
};

void BM_SettingsUnchangedCheck(benchmark::State& state) {
  ConfigFolder folder;
  ui::LoadSettings(std::nullopt);  // makes the folder
  std::optional<ui::FileStamp> stamp = ui::StoreSettings(ui::DefaultSettings());
  if (!stamp) std::abort();
  for (auto _ : state) {
    ui::LoadedSettings loaded = ui::LoadSettings(stamp);
    if (loaded.Changed) std::abort();
    benchmark::DoNotOptimize(loaded);
  }
}
BENCHMARK(BM_SettingsUnchangedCheck)->Unit(benchmark::kMicrosecond);

void BM_SettingsStore(benchmark::State& state) {
  ConfigFolder folder;
  ui::Settings settings = ui::DefaultSettings();
  ui::LoadSettings(std::nullopt);  // makes the folder
  for (auto _ : state) {
    settings.Editor.MathSize = settings.Editor.MathSize == 32 ? 33 : 32;
    if (!ui::StoreSettings(settings)) std::abort();
  }
}
BENCHMARK(BM_SettingsStore)->Unit(benchmark::kMillisecond);

}  // namespace
