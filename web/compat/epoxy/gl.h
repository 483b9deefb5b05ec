// The web build's stand-in for epoxy: the browser gives WebGL 2, which is
// OpenGL ES 3.0, with its functions linked directly.
#pragma once

#include <GLES3/gl3.h>

inline bool epoxy_is_desktop_gl() { return false; }
