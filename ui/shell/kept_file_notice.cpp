/*
 * Picks the message for a document that must not be overwritten. A newer version is tested first
 * and wins over unreadable formulas; with neither, no text is returned. Only the text for plain
 * opening lists each unreadable operator with its place.
 */
#include "ui/shell/kept_file_notice.h"

#include <cstdlib>

#include "ui/document/data.h"

namespace ui {

namespace {

constexpr const char* kNewerOnOpen =
    "このファイルは新しいバージョンで作成されています。再現できない部分があるかもしれませんので、"
    "ご注意ください。";
constexpr const char* kNewerOnOverwrite = "新しいバージョンで作成されたファイルは上書きできません。";
constexpr const char* kNewerOnSave =
    "新しいバージョンで作成されたファイルは上書きできません。名前をつけて保存します。";
constexpr const char* kUnreadableOnOverwrite =
    "このファイルには読み込めない式があるため、上書きできません。";
constexpr const char* kUnreadableOnSave =
    "このファイルには読み込めない式があるため、上書きできません。名前をつけて保存します。";

bool startsWith(const std::string& s, const char* prefix) {
  return s.rfind(prefix, 0) == 0;
}

}  // namespace

std::string PlaceForUser(const std::string& place) {
  if (startsWith(place, "lines[")) {
    // The 6 skips "lines[": for "lines[2].expr" strtol reads 2 and stops at the bracket, and
    // adding 1 to the zero-based index gives "3 行目".
    const long index = std::strtol(place.c_str() + 6, nullptr, 10);
    return std::to_string(index + 1) + " 行目";
  }
  if (startsWith(place, "approx_list[")) return "近似ウィンドウ";
  if (startsWith(place, "graph_list[")) return "グラフウィンドウ";
  return "オプション";
}

std::optional<std::string> KeptFileNotice(util::Ver32 version, const ExprReadContext& unread,
                                          bool overwriting) {
  if (version > kProgramVersion) return overwriting ? kNewerOnOverwrite : kNewerOnOpen;
  if (unread.replacedFields.empty()) return std::nullopt;
  if (overwriting) return kUnreadableOnOverwrite;
  std::string text = "このファイルには、このバージョンで読み込めない式があります：";
  for (std::size_t i = 0; i < unread.replacedFields.size(); ++i) {
    if (i > 0) text += "、";
    // Places pair with operators by index; an operator past the end of the places is still listed,
    // with an unknown place.
    text += i < unread.places.size() ? PlaceForUser(unread.places[i]) : "不明な場所";
    text += "（演算子「" + unread.replacedFields[i] + "」）";
  }
  const std::string& first = unread.replacedFields.front();
  text += "。\n読み込めない式は「" + first + "(□)」のように演算子の名前で表示されます。" +
          "ファイルは変更せずに残し、保存するときは名前をつけて保存します。";
  return text;
}

std::string KeptOnSaveNotice(util::Ver32 version) {
  // Expects a document already known to be kept: any version that is not newer is put down to
  // unreadable formulas.
  return version > kProgramVersion ? kNewerOnSave : kUnreadableOnSave;
}

}  // namespace ui
