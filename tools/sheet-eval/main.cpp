// sheet-eval: a worksheet read on standard input and evaluated by the
// evaluation service (sheet-eval --help).

#include <cstdio>
#include <cstring>
#include <exception>
#include <iostream>
#include <string>

#include "sheet_session.h"

int main(int argc, char** argv) {
  if (argc > 1) {
    const bool help = std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0;
    std::fputs(sheet_eval::kUsage, help ? stdout : stderr);
    return help && argc == 2 ? 0 : 2;
  }
  std::ios::sync_with_stdio(false);
  try {
    sheet_eval::Session session;
    std::string line;
    while (std::getline(std::cin, line)) std::cout << session.Answer(line) << '\n' << std::flush;
  } catch (const std::exception& e) {
    std::cerr << "sheet-eval: " << e.what() << '\n';
    return 1;
  }
  return 0;
}
