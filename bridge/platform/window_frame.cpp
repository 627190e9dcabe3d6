/*
 * Logs the attribute instead of setting it: 35 with 0xFF reads "35 0x000000FF".
 */
#include "bridge/platform/window_frame.h"

#include "bridge/platform/platform_log.h"

namespace varnel::platform {

void setFrameColour(WId /*window*/, int attribute, uint32_t colour) {
  qCDebug(log, "window attribute %d 0x%08X", attribute, colour);
}

}  // namespace varnel::platform
