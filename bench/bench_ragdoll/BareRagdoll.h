// The cost reference for the ragdoll's step: the same 14 bodies (their shapes, masses, inertia,
// damping, friction and plane locks) in a bare Bullet world of their own, tied by Bullet's plain
// hinges with motors, on the level's static geometry, stepped once at 10 solver passes. Before
// each timed step (the first builds it, once the game's joints exist) it takes the game bodies' poses, velocities and motor settings, so both worlds
// solve the same situation every step; only the step itself is timed.
#pragma once
#include <memory>
#include <vector>

namespace eng {
class Engine;
class GameObject;
}  // namespace eng

class BareRagdoll {
public:
    BareRagdoll(eng::Engine& engine, eng::GameObject& ragdoll);
    ~BareRagdoll();
    BareRagdoll(const BareRagdoll&) = delete;
    BareRagdoll& operator=(const BareRagdoll&) = delete;

    // Copies the game's state over and times one step of dt; returns microseconds.
    double Step(float dt);
    int Bodies() const;
    int Hinges() const;

private:
    void Build();
    struct World;
    std::unique_ptr<World> w;
};
