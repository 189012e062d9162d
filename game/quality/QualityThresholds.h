// What a device needs for a quality level: a processor side and a graphics side, each checked
// against the device description. `ShaderLevel` orders the graphics feature levels.
#pragma once
#include "engine/core/Reflection.h"
#include "engine/device/DeviceInfo.h"

namespace Tarvex::Analysis::Optimization {

enum class ShaderLevel { Model2_0 = 20, DX9 = 25, Model3_0 = 30, OpenGLES3 = 35, DX10 = 40, Metal = 45, OpenGL4_1 = 46, DX11 = 50 };

struct CPUThreshold {
    ENG_RECORD(CPUThreshold)
    int ram = 0;             // MB of system memory
    int processorCount = 0;
    int frequency = 0;       // MHz

    bool IsValid(const eng::DeviceInfo& d) const {
        return d.systemMemoryMB >= ram && d.processorCount >= processorCount && d.processorFrequencyMHz >= frequency;
    }
    static void Reflect(eng::TypeBuilder<CPUThreshold>& t) {
        t.Field("ram", &CPUThreshold::ram).Field("processorCount", &CPUThreshold::processorCount).Field("frequency", &CPUThreshold::frequency);
    }
};

struct GPUThreshold {
    ENG_RECORD(GPUThreshold)
    int ram = 0;  // MB of graphics memory
    bool isMultiThreaded = false;
    ShaderLevel shaderLevel = ShaderLevel::Model2_0;

    // The multithreaded flag must match exactly: a single-threaded device only fits the levels
    // that ask for one.
    bool IsValid(const eng::DeviceInfo& d) const {
        return d.graphicsMemoryMB >= ram && d.graphicsMultiThreaded == isMultiThreaded && d.graphicsShaderLevel >= static_cast<int>(shaderLevel);
    }
    static void Reflect(eng::TypeBuilder<GPUThreshold>& t) {
        t.Field("ram", &GPUThreshold::ram).Field("isMultiThreaded", &GPUThreshold::isMultiThreaded).Field("shaderLevel", &GPUThreshold::shaderLevel);
    }
};

const char* ShaderLevelName(ShaderLevel level);

}  // namespace Tarvex::Analysis::Optimization

ENG_ENUM(Tarvex::Analysis::Optimization::ShaderLevel, {{"Model2_0", 20}, {"DX9", 25}, {"Model3_0", 30}, {"OpenGLES3", 35},
                                                       {"DX10", 40}, {"Metal", 45}, {"OpenGL4_1", 46}, {"DX11", 50}})
