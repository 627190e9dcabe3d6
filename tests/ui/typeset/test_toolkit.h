#pragma once
// The toolkit for the typesetting tests that draw or measure: started by
// the first that asks (offscreen, at 96 dpi) and disposed after the last
// test, so that tests without it never start it.

namespace uitest {

void StartToolkit();

}  // namespace uitest
