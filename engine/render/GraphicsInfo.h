// What the current OpenGL context tells of the graphics device: its name, memory, whether it
// renders on threads of its own and its feature level (on the 20..50 scale of shader levels that
// device rankings use). A software rasteriser has no graphics memory of its own: it reads 0, which
// a ranking takes as unknown, not as the system's memory (which would rank the slowest renderer
// with the biggest graphics cards).
#pragma once
#include <string>

namespace eng::render {

struct GraphicsInfo {
    std::string deviceName;
    int memoryMB = 0;  // 0: the driver does not say, or the device has none of its own
    bool multiThreaded = false;
    int shaderLevel = 0;
};

// Needs a current context.
GraphicsInfo QueryGraphicsInfo();
// The feature level of a GL version: desktop 4.3 and up 50, 4.1 46, 3.3 40; ES 3.1 45, 3.0 35.
int ShaderLevelOf(int major, int minor, bool gles);

}  // namespace eng::render
