// Every kept input of every fuzz target, run through the target as libFuzzer
// runs it: the inputs that once found a fault, and the seeds.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz_target.h"

namespace fuzz {
namespace {

// Runs each target on the empty input and on the files in its corpus folder, as one parameterized
// test per target. The fixture installs a failure handler that throws a Finding, so Fail unwinds
// out of the target instead of aborting the process. The test body catches it, records a failure
// and goes on to the next input.
struct Finding {
  std::string What;
};

[[noreturn]] void throwFinding(const std::string& what) {
  throw Finding{what};
}

std::vector<std::filesystem::path> keptInputs(const std::string& target) {
  const std::filesystem::path dir = std::filesystem::path(ZENTRIVO_FUZZ_CORPUS) / target;
  std::vector<std::filesystem::path> files;
  // A target without a folder is still run, on the empty input alone.
  if (!std::filesystem::is_directory(dir)) return files;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.is_regular_file()) files.push_back(entry.path());
  }
  // Directory iteration has no specified order; sorting keeps the runs repeatable.
  std::sort(files.begin(), files.end());
  return files;
}

std::string contents(const std::filesystem::path& file) {
  // Binary mode keeps line endings from being translated, so the target gets the exact bytes.
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class Replay : public testing::TestWithParam<Target> {
 protected:
  void SetUp() override { SetFailureHandler(throwFinding); }
};

TEST_P(Replay, KeptInputsFindNothing) {
  const Target& t = GetParam();
  // The empty input too: every target must take it.
  std::vector<std::pair<std::string, std::string>> inputs = {{"(empty)", ""}};
  for (const auto& file : keptInputs(t.Name)) {
    inputs.emplace_back(file.filename().string(), contents(file));
  }
  for (const auto& [name, bytes] : inputs) {
    // Names the input in any failure reported during this iteration.
    SCOPED_TRACE(name);
    try {
      t.Run(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    } catch (const Finding& f) {
      ADD_FAILURE() << f.What;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Fuzz, Replay, testing::ValuesIn(Targets().begin(), Targets().end()),
                         [](const testing::TestParamInfo<Target>& info) {
                           return std::string(info.param.Name);
                         });

}  // namespace
}  // namespace fuzz
