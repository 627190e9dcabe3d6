// ng-eval: answers engine commands read on standard input (ng-eval --help).

#include <cstdio>
#include <cstring>
#include <exception>
#include <iostream>
#include <string>

#include "ng/eval/evaluation_thread.h"
#include "session.h"

int main(int argc, char** argv) {
  if (argc > 1) {
    const bool help = std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0;
    std::fputs(ng_eval::kUsage, help ? stdout : stderr);
    return help && argc == 2 ? 0 : 2;
  }
  std::ios::sync_with_stdio(false);
  try {
    // The whole session runs on one evaluation thread: every answer may
    // recurse as deep as the engine's budget allows.
    ng::RunOnEvaluationThread([] {
      ng_eval::Session session;
      std::string line;
      while (std::getline(std::cin, line)) {
        std::cout << session.Answer(line) << '\n' << std::flush;
      }
    });
  } catch (const std::exception& e) {
    std::cerr << "ng-eval: " << e.what() << '\n';
    return 1;
  }
  return 0;
}
