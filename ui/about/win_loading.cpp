/*
 * Loads the placeholder form, which needs no widget record, and sets the caller's title on it.
 */
#include "ui/about/win_loading.h"

#include "ui/forms/forms.h"

namespace ui {

LoadingWindow CreateLoadingWindow(std::string_view title, const qt::Pkg& pkg) {
  LoadingWindow w = qt::LoadWindow<qt::NoWidgets>(Form("loadingWindow"), qt::WinNoMinMax, {}, pkg);
  w.SetTitle(title);
  return w;
}

}  // namespace ui
