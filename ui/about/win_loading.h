#pragma once
// A "Loading..." placeholder window, application-modal; the caller shows
// and hides it.

#include <string_view>

#include "qt/pkg.h"
#include "qt/window.h"

namespace ui {

using LoadingWindow = qt::Window<qt::NoWidgets>;

// Made hidden with the title, for the life of the scope.
LoadingWindow CreateLoadingWindow(std::string_view title, const qt::Pkg& pkg);

}  // namespace ui
