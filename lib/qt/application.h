#pragma once
// The application object and its signals.

#include <functional>

#include "qt/object.h"
#include "qt/pkg.h"

namespace qt {

Object application();

// The application became active or inactive (AppIsActive tells which),
// until the scope is disposed.
void OnAppStateChange(const Pkg& pkg, std::function<void()> f);

// The desktop asks the application to quit, until the scope is disposed.
void OnQuitRequest(const Pkg& pkg, std::function<void()> f);

}  // namespace qt
