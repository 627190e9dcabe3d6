#pragma once
// File names at the file system's limit, for the code that makes names
// beside a document: exactly `bytes` bytes ending in ".vexil", of ASCII
// letters or of kanji (three bytes each) padded with ASCII.

#include <cstddef>
#include <string>

inline std::string LongName(std::size_t bytes, bool japanese) {
  std::string name;
  const std::size_t body = bytes - 6;
  if (japanese) {
    while (name.size() + 3 <= body) name += "漢";
  }
  while (name.size() < body) name += 'a';
  return name + ".vexil";
}
