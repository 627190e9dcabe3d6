#pragma once
// Names of the files a program makes beside another file (its temporaries,
// its backups). They copy the file's name, which may be as long as the file
// system allows: the copied part is shortened to fit, never the parts that
// make the name unique, and a name is recognised again by building it anew.

#include <cstddef>
#include <string>
#include <string_view>

namespace util {

// The longest name the folder's file system takes (NAME_MAX when it does
// not say).
std::size_t NameMax(const std::string& folder);

// before + copied + after, with copied cut (at a character boundary) so
// that the whole is at most nameMax bytes.
std::string FitName(std::string_view before, std::string_view copied, std::string_view after,
                    std::size_t nameMax);

// The letters of a temporary name's random part, and its length.
inline constexpr std::string_view kTemporaryLetters = "abcdefghijklmnopqrstuvwxyz0123456789";
inline constexpr std::size_t kTemporaryRandomSize = 8;

// ".", the file's name (cut to fit), ".", the random part and ".tmp".
std::string TemporaryName(std::string_view fileName, std::string_view random,
                          std::size_t nameMax);

// Whether name is a TemporaryName of the file's name.
bool IsTemporaryOf(std::string_view name, std::string_view fileName, std::size_t nameMax);

}  // namespace util
