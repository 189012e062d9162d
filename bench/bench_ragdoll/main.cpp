// The ragdoll's feel and cost over a timing sweep of jumps on level 1.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "game/player/JumpTrial.h"

int main(int argc, char** argv) {
    JumpTrialSettings s;
    bool verbose = false;
    double autoplay = 0;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--tuck") && i + 1 < argc) s.tuckDelay = std::atof(argv[++i]);
        else if (!std::strcmp(argv[i], "--release") && i + 1 < argc) s.releaseBefore = std::atof(argv[++i]);
        else if (!std::strcmp(argv[i], "--step") && i + 1 < argc) s.fixedStep = std::atof(argv[++i]);
        else if (!std::strcmp(argv[i], "--scale") && i + 1 < argc) s.timeScale = std::atof(argv[++i]);
        else if (!std::strcmp(argv[i], "--iter") && i + 1 < argc) s.solverIterations = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--assets") && i + 1 < argc) s.assetDir = argv[++i];
        else if (!std::strcmp(argv[i], "-v")) verbose = true;
        else if (!std::strcmp(argv[i], "--autoplay") && i + 1 < argc) autoplay = std::atof(argv[++i]);
    }
    if (autoplay > 0) {
        AutoplayResult a = RunAutoplay(autoplay, s);
        std::printf("jumps=%d landings=%d backflips=%d feet_landed=%d deaths=%d travelled=%.1f jointErr=%.3f\n", a.jumps, a.landings,
                    a.backflips, a.feetLandedEvents, a.deaths, a.travelled, a.maxJointError);
        return 0;
    }
    JumpTrialResult r = RunJumpTrial(s, verbose);
    std::printf("tookOff=%d rise=%.2f air=%.2f fwd=%.2f landed=%d first=%s tilt=%.0f worstAfter=%.0f turn=%.0f jointErr=%.3f us=%.1f predicted=%.2f takeoff=%.2f touch=%.2f\n",
                r.tookOff, r.rise, r.airTime, r.forward, r.landed, r.firstTouch.c_str(), r.tiltAtTouch, r.worstTiltAfter, r.totalTurn,
                r.maxJointError, r.stepMicros, r.predictedTouchdown, r.takeOffTime, r.touchdownTime);
    return 0;
}
