/*
 * Asks the desktop to open an address, and only when that reports failure shows an error box
 * naming the place to open.
 */
#include "ui/about/open_address.h"

#include "qt/text_services.h"
#include "ui/forms/shell_ui.h"

namespace ui {

std::string OpenFailureText(std::string_view where) {
  std::string text =
      "ページを開けませんでした。このページを開くアプリケーション（ブラウザなど）が"
      "見つからないか、起動できませんでした。\n次の場所をブラウザで開いてください：\n";
  text += where;
  return text;
}

void OpenAddress(std::string_view url, std::string_view where) {
  if (qt::OpenUrl(url)) return;
  ShowError(util::MakeError(OpenFailureText(where)));
}

}  // namespace ui
