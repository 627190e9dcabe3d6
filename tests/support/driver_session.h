#pragma once
// Command-line drivers run as programs by their tests: one answer line per
// input line, and golden sessions kept as text files.

#include <string>
#include <vector>

namespace drivertest {

struct Answers {
  std::vector<std::string> Lines;
  int Status = -1;  // the exit status, -1 when the program did not exit
};

// Runs the program with the arguments on the input (through a temporary
// file of this process) and collects its standard output.
Answers RunDriver(const std::string& binary, const std::string& input,
                  const std::string& arguments = "");

// Feeds the "> " lines of the golden file to one run of the program and
// expects the line after each as its answer.
void ExpectGoldenSession(const std::string& binary, const std::string& goldenPath);

}  // namespace drivertest
