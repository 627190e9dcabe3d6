// The sheet-eval driver run as a program: the golden session, and input it
// must survive with one answer line per line.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

#ifdef SHEET_EVAL_BINARY

struct answers {
  std::vector<std::string> lines;
  int status = -1;
};

answers runDriver(const std::string& input, const std::string& arguments = "") {
  std::string path = ::testing::TempDir() + "sheet_eval_input_XXXXXX";
  const int fd = mkstemp(path.data());
  EXPECT_GE(fd, 0);
  const ssize_t written = write(fd, input.data(), input.size());
  EXPECT_EQ(written, static_cast<ssize_t>(input.size()));
  close(fd);
  const std::string command =
      std::string(SHEET_EVAL_BINARY) + " " + arguments + " < '" + path + "' 2>/dev/null";
  answers out;
  FILE* pipe = popen(command.c_str(), "r");
  EXPECT_NE(pipe, nullptr);
  std::string text;
  char buffer[4096];
  for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
  const int status = pclose(pipe);
  out.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  unlink(path.c_str());
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) out.lines.push_back(line);
  return out;
}

TEST(SheetEvalDriver, GoldenSession) {
  std::ifstream golden(SHEET_EVAL_GOLDEN);
  ASSERT_TRUE(golden) << SHEET_EVAL_GOLDEN;
  std::vector<std::string> inputs, expected;
  std::vector<int> at;
  int number = 0;
  for (std::string line; std::getline(golden, line);) {
    ++number;
    if (line.rfind("> ", 0) != 0) continue;
    inputs.push_back(line.substr(2));
    at.push_back(number);
    std::string answer;
    std::getline(golden, answer);
    ++number;
    expected.push_back(answer);
  }
  ASSERT_FALSE(inputs.empty());
  std::string input;
  for (const std::string& l : inputs) input += l + "\n";
  const answers got = runDriver(input);
  EXPECT_EQ(got.status, 0);
  ASSERT_EQ(got.lines.size(), expected.size()) << "one answer per line";
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_EQ(got.lines[i], expected[i]) << "golden line " << at[i] << ": " << inputs[i];
}

TEST(SheetEvalDriver, HelpDocumentsTheNotation) {
  const answers got = runDriver("", "--help");
  EXPECT_EQ(got.status, 0);
  ASSERT_FALSE(got.lines.empty());
  EXPECT_EQ(got.lines[0], "usage: sheet-eval [--help]");
  EXPECT_EQ(runDriver("", "--bogus").status, 2);
}

TEST(SheetEvalDriver, HostileInputGetsOneAnswerPerLine) {
  std::vector<std::string> lines = {
      std::string("\xff\xfe x + \xc3", 7),  // invalid UTF-8
      std::string("1 +\0 2", 6),            // a NUL byte
      std::string(1 << 20, '1'),            // a 1 MB number
      std::string(100000, '(') + "x" + std::string(100000, ')'),
      "\\edit 99 x",
      "\\show -1",
      "\\delete",
  };
  std::string wide = "x";
  for (int i = 0; i < 20000; ++i) wide += " + x";
  lines.push_back(wide);
  std::string input;
  for (const std::string& l : lines) input += l + "\n";
  const answers got = runDriver(input);
  EXPECT_EQ(got.status, 0);
  EXPECT_EQ(got.lines.size(), lines.size());
}

TEST(SheetEvalDriver, RandomBytesGetOneAnswerPerLine) {
  std::mt19937 random(2024);
  const std::string pieces[] = {"x", "=", "+", "-", "*", "/", "^", "(", ")", " ", "2", "1.5",
                                "m", "sin", "\\", "\\edit ", "\\show ", "\\delete ", "|", "_",
                                "\xe2\x88\x9a", "\xff", ";", ",", "@", "#", "'", "?"};
  std::string input;
  int count = 0;
  for (int line = 0; line < 300; ++line) {
    const int n = static_cast<int>(random() % 12);
    for (int i = 0; i < n; ++i) input += pieces[random() % std::size(pieces)];
    if (random() % 7 == 0) {
      const char byte = static_cast<char>(random() % 256);
      input += byte == '\n' ? ' ' : byte;
    }
    input += '\n';
    ++count;
  }
  const answers got = runDriver(input);
  EXPECT_EQ(got.status, 0);
  EXPECT_EQ(static_cast<int>(got.lines.size()), count);
}

#endif

}  // namespace
