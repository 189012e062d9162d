// A particle effect: a component that emits particles from a shape around its object, moves
// them under their start speed and gravity, and lets them die after their lifetime. The
// renderer draws each living particle as a camera-facing square (GetParticles gives position,
// size and colour). Headless runs simulate the same way, so effects keep their timing there.
//
// One play lasts `duration` seconds (repeated while looping): particles flow at rateOverTime per
// second and bursts add `count` at once at their time. Play, Stop and Clear act on the effects
// in the children too, as effects are built from several systems. Draws come from the system's
// own random source, seeded from engine.random when it wakes (or from randomSeed), so a run is
// repeatable and an effect does not shift the game's random sequence per particle. Particles
// live in a pool sized maxParticles, so a running effect allocates nothing.
#pragma once
#include <span>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Random.h"

namespace eng {

enum class ParticleShape { Sphere, Cone };
enum class ParticleSpace { Local, World };

}  // namespace eng

ENG_ENUM(eng::ParticleShape, {{"Sphere", 0}, {"Cone", 1}})
ENG_ENUM(eng::ParticleSpace, {{"Local", 0}, {"World", 1}})

namespace eng {

struct ParticleBurst {
    ENG_RECORD(ParticleBurst)
    float time = 0;  // seconds into each play
    int count = 10;
    static void Reflect(TypeBuilder<ParticleBurst>& t) { t.Field("time", &ParticleBurst::time).Field("count", &ParticleBurst::count); }
};

struct Particle {
    Vec3 position{0};  // in the simulation space
    Vec3 velocity{0};
    float age = 0;
    float lifetime = 1;
    float size = 1;
    Color color;
};

// What the renderer needs of one particle, in world space.
struct ParticleVertex {
    Vec3 position{0};
    float size = 1;
    Color color;
};

class ParticleSystem : public Component {
    ENG_COMPONENT(ParticleSystem, Component)
public:
    float duration = 5;
    bool looping = true;
    float startDelay = 0;
    float startLifetime = 5;
    float startSpeed = 5;
    float startSize = 1;
    Color startColor;
    float gravityModifier = 0;  // times 9.81 m/s² downwards
    ParticleSpace simulationSpace = ParticleSpace::World;
    bool playOnAwake = true;  // plays whenever the component becomes enabled
    bool useUnscaledTime = false;
    int maxParticles = 1000;
    float rateOverTime = 10;
    std::vector<ParticleBurst> bursts;
    ParticleShape shape = ParticleShape::Cone;
    float radius = 1;  // sphere radius, or the cone's base radius
    float angle = 25;  // cone half-angle in degrees, around the object's forward (+Z)
    float endSizeFactor = 1;  // size at the end of a life, times the start size
    float endAlpha = 1;       // alpha at the end of a life, times the start alpha
    int randomSeed = 0;       // 0: drawn from engine.random when the system wakes

    void Play(bool withChildren = true);
    // Stops emitting; living particles play out unless clear.
    void Stop(bool withChildren = true, bool clear = false);
    void Clear(bool withChildren = true);
    // From Play until stopped, or until a play that does not loop has ended and its particles died.
    bool IsPlaying() const { return playing; }
    bool IsEmitting() const { return emitting; }
    // Playing or still showing particles (children included when asked).
    bool IsAlive(bool withChildren = true) const;
    int ParticleCount() const { return static_cast<int>(particles.size()); }
    float Time() const { return static_cast<float>(playTime); }  // seconds into the current play
    std::span<const Particle> Particles() const { return particles; }
    // Fills `out` with up to out.size() particles in world space; returns how many it wrote.
    int GetParticles(std::span<ParticleVertex> out) const;
    // Moves the simulation on by dt seconds (the component does this every frame).
    void Simulate(double dt);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    static void Reflect(TypeBuilder<ParticleSystem>& t);

private:
    void Emit(int count);
    void EmitInWindow(double from, double to, bool includeStart);
    template <class F> void ForEachInTree(bool withChildren, F&& f) const;

    std::vector<Particle> particles;
    mutable std::vector<ParticleSystem*> scratch;  // the systems of the subtree, reused
    Random rng;
    double playTime = 0;  // after the start delay, within the current loop
    double delayLeft = 0;
    double emitCarry = 0;  // fractional particles owed by the rate
    bool playing = false;
    bool emitting = false;
    bool freshPlay = false;  // bursts at time 0 fire with the first step
};

}  // namespace eng
