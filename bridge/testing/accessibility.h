#pragma once
// Switching the toolkit's "an assistive technology is active" state, which
// otherwise only a screen reader on the desktop's accessibility bus turns
// on, so that tests can take the paths that run only for a screen reader.

namespace varnel_testing {

// Sets the state; false when the platform has no accessibility support to
// switch (the state is then unchanged).
bool setAccessibilityActive(bool active);

}  // namespace varnel_testing
