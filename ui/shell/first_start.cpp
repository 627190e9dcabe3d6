/*
 * Gates the terms window on a stored version number: an equal or higher one returns early, writing
 * nothing.
 */
#include "ui/shell/first_start.h"

#include "ui/about/win_disclaimer.h"
#include "ui/shell/settings_file.h"

namespace ui {

bool ShowDisclaimerOnFirstStart(const qt::Pkg& pkg) {
  Info info = LoadInfo();
  if (info.DisclaimerVersion >= kDisclaimerVersion) return false;
  ShowDisclaimerWindow(pkg);
  info.DisclaimerVersion = kDisclaimerVersion;
  StoreInfo(info);
  return true;
}

}  // namespace ui
