// Reads a ragdoll the way a tester looks at it: how far the torso leans from upright, how high
// the pelvis is over the floor, and how far any joint has come apart (each joint's anchor as
// seen from both of its bodies, which coincide while the joint holds). The benchmark, the tests
// and the built-in player use it.
#pragma once
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/Joint.h"

class RagdollProbe {
public:
    // Records every joint under root against its connected body as it is now (the rest pose).
    explicit RagdollProbe(eng::GameObject& root);

    // The largest anchor separation over the joints now, in metres.
    float JointSeparation() const;
    // Signed degrees between world up and `up` in the YZ plane: positive leans toward +z.
    static float Tilt(const eng::Vec3& up);
    // Height of `from` over the first "Floor" collider below it; `none` when nothing is there.
    static float HeightOverFloor(const eng::Vec3& from, float none = 1e9f);

private:
    struct Anchor {
        eng::Handle<eng::GameObject> body, connected;
        eng::Vec3 inBody, inConnected;
    };
    std::vector<Anchor> anchors;
};
