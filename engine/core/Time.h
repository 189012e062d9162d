// The engine's clocks. Scaled time follows the time scale (0 pauses); unscaled time is real
// frame time. Physics steps of fixedDeltaTime are taken from scaled time, so at a time scale of
// 0.4 and a step of 0.008 s there are 50 steps per real second.
#pragma once
#include <cstdint>

namespace eng {

struct Time {
    double time = 0;               // scaled seconds since start, at the start of this frame
    double unscaledTime = 0;       // real seconds since start
    double fixedTime = 0;          // scaled seconds of physics simulated
    double deltaTime = 0;          // scaled frame time
    double unscaledDeltaTime = 0;  // real frame time
    double fixedDeltaTime = 0.02;
    double timeScale = 1;
    double maximumDeltaTime = 1.0 / 3.0;  // longest scaled frame simulated, so a hitch cannot spiral
    int64_t frameCount = 0;
    int targetFrameRate = -1;  // -1: the platform default
    bool inFixedStep = false;

    // The step a component should integrate with: the physics step inside FixedUpdate.
    double DeltaTime() const { return inFixedStep ? fixedDeltaTime : deltaTime; }
};

}  // namespace eng
