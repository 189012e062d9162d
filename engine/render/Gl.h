// Gl: the one place that pulls in the OpenGL declarations. Entry points are linked directly
// (GL_GLEXT_PROTOTYPES against libOpenGL) so the same code runs on a desktop GL context and on
// the EGL context of the offscreen video driver.
#pragma once

#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/gl.h>
#include <GL/glext.h>
