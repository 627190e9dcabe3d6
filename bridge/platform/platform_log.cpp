/*
 * Defines the shared category; its QtInfoMsg threshold keeps debug lines off by default.
 */
#include "bridge/platform/platform_log.h"

namespace varnel::platform {

Q_LOGGING_CATEGORY(log, "varnel.platform", QtInfoMsg)

}  // namespace varnel::platform
