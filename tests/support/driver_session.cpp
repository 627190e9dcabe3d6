/*
 * Runs a command-line program through the shell with its input in a temporary file and its output
 * read from a pipe. The golden check collects all questions first, sends them in a single run, and
 * then compares answers by position, so the program can carry state from one line to the next.
 */
#include "support/driver_session.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace drivertest {

Answers RunDriver(const std::string& binary, const std::string& input,
                  const std::string& arguments) {
  // mkstemp writes the chosen name over the X's, so the string must be modifiable and is the real
  // path afterwards.
  std::string path = ::testing::TempDir() + "driver_input_XXXXXX";
  const int fd = mkstemp(path.data());
  EXPECT_GE(fd, 0);
  const ssize_t written = write(fd, input.data(), input.size());
  EXPECT_EQ(written, static_cast<ssize_t>(input.size()));
  close(fd);
  const std::string command = binary + " " + arguments + " < '" + path + "' 2>/dev/null";
  Answers out;
  FILE* pipe = popen(command.c_str(), "r");
  EXPECT_NE(pipe, nullptr);
  std::string text;
  char buffer[4096];
  for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
  const int status = pclose(pipe);
  // A program ended by a signal has no exit status and gives -1.
  out.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  unlink(path.c_str());
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) out.Lines.push_back(line);
  return out;
}

void ExpectGoldenSession(const std::string& binary, const std::string& goldenPath) {
  std::ifstream golden(goldenPath);
  ASSERT_TRUE(golden) << goldenPath;
  std::vector<std::string> inputs, expected;
  std::vector<int> at;
  int number = 0;
  for (std::string line; std::getline(golden, line);) {
    ++number;
    // Other lines are skipped as notes. The line after a question is taken as its answer whatever
    // it begins with.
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
  const Answers got = RunDriver(binary, input);
  EXPECT_EQ(got.Status, 0);
  // Must stop here on a mismatch, since the loop indexes both lists by the same position.
  ASSERT_EQ(got.Lines.size(), expected.size()) << "one answer per line";
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(got.Lines[i], expected[i]) << "golden line " << at[i] << ": " << inputs[i];
  }
}

}  // namespace drivertest
