#pragma once
// Stand-ins for the desktop's display services log each call they stand in
// for as one fixed-form debug line in the category "varnel.platform" (off
// unless enabled), so that tests can see what would have reached the desktop.

#include <QLoggingCategory>

namespace varnel::platform {

Q_DECLARE_LOGGING_CATEGORY(log)

}  // namespace varnel::platform
