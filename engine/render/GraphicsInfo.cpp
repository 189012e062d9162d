/*
 * Reads the device name, version and memory from the current context and turns them into plain
 * values for ranking. The version becomes a shader level, and memory is asked for only through an
 * extension that the driver lists. Without a usable context the defaults come back.
 */
#include "engine/render/GraphicsInfo.h"

#include <algorithm>
#include <cctype>

#include "engine/render/Gl.h"

namespace eng::render {

namespace {
constexpr GLenum kNvxTotalMemoryKB = 0x9048;  // GL_NVX_gpu_memory_info
constexpr GLenum kAtiTextureFreeMemory = 0x87FC;  // GL_ATI_meminfo, kB

bool HasExtension(const char* name) {
    // Extensions are read one by one because a core profile no longer offers them as a single
    // string.
    GLint count = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; ++i)
        if (const char* e = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i))); e && std::string(e) == name) return true;
    return false;
}

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}
}  // namespace

int ShaderLevelOf(int major, int minor, bool gles) {
    // The version folds into two digits, so 4.2 gives 42 and falls to the 4.1 step, 46. The tests
    // run from high to low, and the first match wins.
    const int v = major * 10 + minor;
    if (gles) return v >= 31 ? 45 : v >= 30 ? 35 : 30;
    return v >= 43 ? 50 : v >= 41 ? 46 : v >= 33 ? 40 : v >= 30 ? 30 : 25;
}

GraphicsInfo QueryGraphicsInfo() {
    GraphicsInfo info;
    const char* device = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    // GL returns null strings when no context is current.
    if (!device || !version) return info;
    info.deviceName = device;
    GLint major = 0, minor = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    glGetIntegerv(GL_MINOR_VERSION, &minor);
    info.shaderLevel = ShaderLevelOf(major, minor, std::string(version).find("OpenGL ES") != std::string::npos);
    const std::string name = Lower(info.deviceName);
    const bool software = name.find("llvmpipe") != std::string::npos || name.find("softpipe") != std::string::npos ||
                          name.find("swiftshader") != std::string::npos || name.find("software") != std::string::npos;
    // A software rasteriser keeps memoryMB at 0: see the header.
    if (software) {
    } else if (HasExtension("GL_NVX_gpu_memory_info")) {
        GLint kb = 0;
        glGetIntegerv(kNvxTotalMemoryKB, &kb);
        info.memoryMB = kb / 1024;
    } else if (HasExtension("GL_ATI_meminfo")) {
        // This query writes four integers, so the array must hold four. The first is the free
        // memory of the texture pool, not the card's total, and can differ between runs.
        GLint kb[4] = {};
        glGetIntegerv(kAtiTextureFreeMemory, kb);
        info.memoryMB = kb[0] / 1024;
    }
    // Queries that a context does not support leave errors behind. They are drained here so that
    // later checks do not blame other code for them.
    while (glGetError() != GL_NO_ERROR) {
    }
    // A GPU works in parallel by nature, and the software rasteriser spreads a frame over the
    // machine's cores.
    info.multiThreaded = true;
    return info;
}

}  // namespace eng::render
