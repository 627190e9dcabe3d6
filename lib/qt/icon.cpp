/*
 * Turns an icon's text into a toolkit icon by the form of the text alone, without asking whether a
 * stock name exists.
 */
#include "qt/icon.h"

#include <climits>

#include "qt/native_text.h"
#include "util/panic.h"

namespace qt {

namespace {

bool isAsciiAlnum(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

}  // namespace

bool isIconName(std::string_view text) {
  bool afterHyphen = true;  // the text may neither begin nor end with one
  for (char c : text) {
    if (c == '-') {
      if (afterHyphen) return false;
      afterHyphen = true;
    } else if (isAsciiAlnum(c)) {
      afterHyphen = false;
    } else {
      return false;
    }
  }
  // The flag is still set after "list-" and for an empty text, so both fail here; "list--add"
  // already failed at its second hyphen.
  return !afterHyphen;
}

_QtIcon* makeIcon(std::string_view text, const Pkg& pkg) {
  requireLive(pkg);
  // The bridge takes the length as an int; this bound keeps the cast below exact.
  if (text.size() > static_cast<std::size_t>(INT_MAX)) util::Panic("invalid argument");
  _QtIcon* icon;
  if (text.empty()) {
    icon = QtCreateNullIcon();
  } else if (isIconName(text)) {
    TempPkg tmp;
    icon = QtCreateIconFromStock(makeString(text, tmp));
  } else {
    icon = QtCreateIconFromSvgData(strbytes(text), static_cast<int>(text.size()));
  }
  pkg.push([icon] { QtDeleteIcon(icon); });
  return icon;
}

}  // namespace qt
