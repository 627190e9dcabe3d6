#pragma once
// Names of the files a program makes beside another file (its temporaries,
// its backups). They copy the file's name, which may be as long as the file
// system allows: the copied part is shortened to fit, never the parts that
// make the name unique, and a shortened copy is followed by a hash of the
// whole name, so that two files whose names share a long beginning never
// take each other's files. A name is recognised again by building it anew.

#include <cstddef>
#include <string>
#include <string_view>

namespace util {

// The longest name the folder's file system takes (NAME_MAX when it does
// not say).
std::size_t NameMax(const std::string& folder);

// The 64-bit FNV-1a hash of the bytes as 16 lower-case hex digits: the same
// in every build and run, so that names made by one copy are known to the
// next.
std::string NameHash(std::string_view bytes);

// before + copied + after when that fits nameMax bytes. Otherwise copied is
// cut (at a character boundary) and followed by "~" and its NameHash, so
// that the whole is at most nameMax bytes (the fixed parts stay whole).
std::string FitName(std::string_view before, std::string_view copied, std::string_view after,
                    std::size_t nameMax);

// The letters of a temporary name's random part, and its length.
inline constexpr std::string_view kTemporaryLetters = "abcdefghijklmnopqrstuvwxyz0123456789";
inline constexpr std::size_t kTemporaryRandomSize = 8;

// ".", the file's name (fitted), ".", the random part, ".", a check of 16
// hex digits (the NameHash of the random part and the whole file name) and
// ".tmp". The check is what shows that this program made the file: a file
// of the user's that merely looks alike (".notes.vexil.20250101.tmp") does
// not carry it.
std::string TemporaryName(std::string_view fileName, std::string_view random,
                          std::size_t nameMax);

// Whether name is a TemporaryName of that file's name.
bool IsTemporaryOf(std::string_view name, std::string_view fileName, std::size_t nameMax);

}  // namespace util
