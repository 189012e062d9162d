// What the current OpenGL context tells of the graphics device: its name, memory, whether it
// renders on threads of its own and its feature level (on the 20..50 scale of shader levels that
// device rankings use). Software rasterisers share the system's memory and threads.
#pragma once
#include <string>

namespace eng::render {

struct GraphicsInfo {
    std::string deviceName;
    int memoryMB = 0;  // 0: the driver does not say
    bool multiThreaded = false;
    int shaderLevel = 0;
};

// Needs a current context; `systemMemoryMB` stands for a software rasteriser's memory.
GraphicsInfo QueryGraphicsInfo(int systemMemoryMB);
// The feature level of a GL version: desktop 4.3 and up 50, 4.1 46, 3.3 40; ES 3.1 45, 3.0 35.
int ShaderLevelOf(int major, int minor, bool gles);

}  // namespace eng::render
