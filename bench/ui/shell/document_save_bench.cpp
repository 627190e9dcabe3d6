// Saving a large document over its file: the backup, the temporary file,
// their fsyncs, the lock, the rename and the folder's fsync.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "../document/large_document.h"
#include "ui/document/data_json.h"
#include "ui/forms/shell_ui.h"
#include "ui/shell/document_file.h"

namespace {

namespace fs = std::filesystem;

// Any message would mean the save failed.
class FailingUi : public ui::ShellUi {
 public:
  void ShowError(const std::string& text, std::function<void()>) override { fail(text); }
  void ShowInfo(const std::string& text, std::function<void()>) override { fail(text); }
  void AskToSave(const std::string&, std::function<void(ui::SaveAnswer)>) override {}
  void ChooseFile(ui::FileDialogMode, std::function<void(std::optional<std::string>)>) override {}
  void ChooseFont(const qt::Font&, std::function<void(std::optional<qt::Font>)>) override {}
  util::Err RunSelf(const std::vector<std::string>&) override { return nullptr; }
  void Exit(int) override {}
  void Later(std::function<void()>) override {}

 private:
  // Aborting runs no destructors and no later clean-up, so the temporary folder stays on disk
  // after a failure.
  static void fail(const std::string& text) {
    std::fprintf(stderr, "%s\n", text.c_str());
    std::abort();
  }
};

// Opens the file once, then saves over it in each turn; the encoding and first write of the
// document are set-up and not timed.
void BM_DocumentSave(benchmark::State& state) {
  FailingUi failing;
  ui::SetShellUi(&failing);
  std::string folder = (fs::temp_directory_path() / "bench_save_XXXXXX").string();
  // mkdtemp replaces the six X in the string's own buffer, so path can be put together only after
  // this call.
  if (mkdtemp(folder.data()) == nullptr) std::abort();
  const std::string path = folder + "/large.vexil";
  ui::Data data = benchdoc::LargeDocument();
  // The stream is a temporary that closes at the end of this statement, so the whole text is
  // written out before Open reads it.
  std::ofstream(path, std::ios::binary) << ui::EncodeData(data).value;
  {
    // The block ends the opened file's life before its folder is removed.
    std::optional<ui::File> file = ui::Open(path);
    if (!file) std::abort();
    for (auto _ : state) {
      // Switches between 8 and 9, so each save gets data that differs from what the previous one
      // wrote.
      data.RoundNumDigits = data.RoundNumDigits == 8 ? 9 : 8;
      if (!ui::Save(*file, data)) std::abort();
    }
    state.counters["bytes"] = static_cast<double>(file->Content.size());
  }
  fs::remove_all(folder);
  ui::SetShellUi(nullptr);
}
BENCHMARK(BM_DocumentSave)->Unit(benchmark::kMillisecond);

}  // namespace
