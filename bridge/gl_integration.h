#pragma once
// The X platform's OpenGL integration. The library paints nothing with
// OpenGL, but the platform's default integration loads the system's
// OpenGL renderer (a software one with its code generator on most
// desktops without a graphics driver) as the first window is created,
// which costs a start-up a good share of its time and memory.

namespace varnel {

// Before the application object exists: unless the user's environment
// names an integration (QT_XCB_GL_INTEGRATION), chooses none. True when
// the choice was made here.
bool chooseNoGlIntegration();

// Once the application object exists: when the choice was made here,
// has the platform settle on its integration now and takes the choice out
// of the environment again, so that programs started from this one see
// the user's own environment.
void settleGlIntegration(bool chosenHere);

}  // namespace varnel
