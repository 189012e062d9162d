/*
 * Simulates one effect and supplies its particles for drawing. Update passes the frame time to
 * Simulate, which moves the living particles first and then advances the play clock; EmitInWindow
 * turns each stretch of that clock into counts, and Emit creates the particles. `emitting` says
 * whether the clock runs, while `playing` lasts until the final particles of a finished play have
 * died. Awake must come before the first emission, as it seeds the random source and reserves the
 * pool.
 */
#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"

namespace eng {

namespace {
constexpr float kGravity = 9.81f;
constexpr float kTwoPi = 6.28318530718f;
constexpr int kMaxLoopsPerStep = 16;
}  // namespace

void ParticleSystem::Reflect(TypeBuilder<ParticleSystem>& t) {
    t.Field("duration", &ParticleSystem::duration)
        .Field("looping", &ParticleSystem::looping)
        .Field("startDelay", &ParticleSystem::startDelay)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("gravityModifier", &ParticleSystem::gravityModifier)
        .Field("simulationSpace", &ParticleSystem::simulationSpace)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("useUnscaledTime", &ParticleSystem::useUnscaledTime)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("rateOverTime", &ParticleSystem::rateOverTime)
        .Field("bursts", &ParticleSystem::bursts)
        .Field("shape", &ParticleSystem::shape)
        .Field("radius", &ParticleSystem::radius)
        .Field("angle", &ParticleSystem::angle)
        .Field("endSizeFactor", &ParticleSystem::endSizeFactor)
        .Field("endAlpha", &ParticleSystem::endAlpha)
        .Field("randomSeed", &ParticleSystem::randomSeed);
}

// The tree's systems are gathered in this system's `scratch`, so `f` must not start another tree
// walk on the same system. The cast lets the const IsAlive share this walk with the calls that
// modify.
template <class F>
void ParticleSystem::ForEachInTree(bool withChildren, F&& f) const {
    if (!withChildren) {
        f(const_cast<ParticleSystem*>(this));
        return;
    }
    scratch.clear();
    gameObject->GetComponentsInChildren<ParticleSystem>(scratch, true);
    for (size_t i = 0; i < scratch.size(); ++i) f(scratch[i]);
}

void ParticleSystem::Awake() {
    // A fixed seed leaves engine.random untouched.
    uint64_t seed = randomSeed != 0 ? static_cast<uint64_t>(randomSeed) : gameObject->GetWorld().GetEngine().random.NextU32();
    rng.Seed(seed);
    particles.reserve(static_cast<size_t>(std::max(0, maxParticles)));
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) Play(false);
}

// Clears as well, so enabling the component again does not bring back old particles.
void ParticleSystem::OnDisable() { Stop(false, true); }

void ParticleSystem::Update() {
    const eng::Time& time = gameObject->GetWorld().GetEngine().time;
    Simulate(useUnscaledTime ? time.unscaledDeltaTime : time.deltaTime);
}

// A system that is already emitting, or waiting out its start delay, is left alone, so repeated
// calls do not restart it. After a stop, the clock starts afresh while older particles live on.
void ParticleSystem::Play(bool withChildren) {
    ForEachInTree(withChildren, [](ParticleSystem* s) {
        if (s->emitting) return;
        s->playing = true;
        s->emitting = true;
        s->playTime = 0;
        s->delayLeft = std::max(0.0f, s->startDelay);
        s->emitCarry = 0;
        s->freshPlay = true;
    });
}

void ParticleSystem::Stop(bool withChildren, bool clear) {
    ForEachInTree(withChildren, [clear](ParticleSystem* s) {
        s->playing = false;
        s->emitting = false;
        if (clear) s->particles.clear();
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForEachInTree(withChildren, [](ParticleSystem* s) { s->particles.clear(); });
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    bool alive = false;
    ForEachInTree(withChildren, [&alive](ParticleSystem* s) { alive = alive || s->playing || !s->particles.empty(); });
    return alive;
}

// Existing particles move before new ones are emitted, so a new particle keeps age 0 and its start
// position until the next step. A negative dt counts as zero.
void ParticleSystem::Simulate(double dt) {
    const float fdt = static_cast<float>(std::max(0.0, dt));
    Vec3 gravity(0, -kGravity * gravityModifier, 0);
    // Local particles are stored in the object's space, so world-down must be turned into it.
    if (simulationSpace == ParticleSpace::Local) gravity = transform().InverseTransformDirection(gravity);
    for (size_t i = 0; i < particles.size();) {
        Particle& p = particles[i];
        p.age += fdt;
        if (p.age >= p.lifetime) {
            // The last particle fills the gap and `i` stays put, so the moved one is still updated
            // in this step.
            p = particles.back();  // order does not matter to the drawing
            particles.pop_back();
            continue;
        }
        p.velocity += gravity * fdt;
        p.position += p.velocity * fdt;
        ++i;
    }

    if (emitting) {
        double step = std::max(0.0, dt);
        if (delayLeft > 0) {
            delayLeft -= step;
            // Time left after the delay goes to emission: with 0.05 s of delay and a 0.2 s step,
            // 0.15 s remain. While the delay lasts, -1 skips emission; a delay ending exactly
            // gives 0, which still opens the play.
            step = delayLeft > 0 ? -1 : -delayLeft;
            if (delayLeft <= 0) delayLeft = 0;
        }
        if (step >= 0) {
            // A zero duration would make the loop below subtract nothing and never end.
            const double length = std::max(1e-4f, duration);
            double from = playTime, to = playTime + step;
            // Splits the step at loop ends. With a duration of 5, a clock at 4.5 and a step of 1,
            // it emits for 4.5 to 5, then for 0 to 0.5, and leaves the clock at 0.5.
            for (int loops = 0;; ++loops) {
                if (to < length) {
                    EmitInWindow(from, to, freshPlay);
                    freshPlay = false;
                    playTime = to;
                    break;
                }
                EmitInWindow(from, length, freshPlay);
                freshPlay = false;
                if (!looping) {
                    emitting = false;
                    playTime = length;
                    break;
                }
                from = 0;
                to -= length;
                freshPlay = true;  // bursts at 0 belong to the next loop
                // Bounds the work of a long step on a short loop: after 17 full loops the
                // remaining time is cut to at most half a loop, so the next pass ends.
                if (loops >= kMaxLoopsPerStep) to = std::min(to, length * 0.5);
            }
        }
    }
    if (playing && !emitting && particles.empty()) playing = false;
}

// Windows exclude their start and include their end, so a burst on a shared edge fires once;
// `includeStart` admits bursts at 0 in a new play. The rate carries fractions over: 10 per second
// over 0.25 s owes 2.5, emits 2 and keeps 0.5, so the next 0.25 s emits 3.
void ParticleSystem::EmitInWindow(double from, double to, bool includeStart) {
    emitCarry += static_cast<double>(std::max(0.0f, rateOverTime)) * (to - from);
    const auto due = static_cast<int>(std::floor(emitCarry));
    emitCarry -= due;
    Emit(due);
    for (const ParticleBurst& b : bursts)
        if ((from < b.time || (includeStart && b.time == from)) && b.time <= to) Emit(b.count);
}

// Particles that do not fit under maxParticles are dropped, not owed. The number and order of
// random draws decide what a given seed produces, so changing them alters seeded effects.
void ParticleSystem::Emit(int count) {
    const bool world = simulationSpace == ParticleSpace::World;
    const Transform& t = transform();
    for (int k = 0; k < count && static_cast<int>(particles.size()) < maxParticles; ++k) {
        Vec3 pos(0), dir(0, 0, 1);
        if (shape == ParticleShape::Sphere) {
            // A uniform height and a uniform angle give directions spread evenly over the sphere,
            // without crowding at the poles.
            const float z = rng.Range(-1.0f, 1.0f), phi = rng.Range(0.0f, kTwoPi);
            const float r = std::sqrt(std::max(0.0f, 1 - z * z));
            dir = Vec3(r * std::cos(phi), r * std::sin(phi), z);
            // The cube root fills the volume evenly: a draw of 0.125 lands at half the radius,
            // which encloses an eighth of the volume.
            pos = dir * (radius * std::cbrt(rng.Value()));
        } else {
            // Points on the base disc; a particle leans outwards with its distance from the axis.
            const float phi = rng.Range(0.0f, kTwoPi);
            // The square root spreads points evenly over the disc's area: a draw of 0.25 lands at
            // half the radius.
            const float along = std::sqrt(rng.Value());
            // At half the radius, a 25 degree cone tilts by 12.5 degrees. With no radius all
            // particles start at one point, so the tilt is drawn at random instead.
            const float tilt = angle * kDeg2Rad * (radius > 0 ? along : rng.Value());
            pos = Vec3(std::cos(phi), std::sin(phi), 0) * (radius * along);
            dir = Vec3(std::sin(tilt) * std::cos(phi), std::sin(tilt) * std::sin(phi), std::cos(tilt));
        }
        Particle p;
        // World particles are placed once and stay behind when the object moves; local ones follow
        // it, as GetParticles transforms them on each call.
        p.position = world ? t.TransformPoint(pos) : pos;
        p.velocity = (world ? t.TransformDirection(dir) : dir) * startSpeed;
        // Kept above zero because GetParticles divides by it.
        p.lifetime = std::max(1e-4f, startLifetime);
        p.size = startSize;
        p.color = startColor;
        particles.push_back(p);
    }
}

int ParticleSystem::GetParticles(std::span<ParticleVertex> out) const {
    const size_t n = std::min(out.size(), particles.size());
    const bool world = simulationSpace == ParticleSpace::World;
    for (size_t i = 0; i < n; ++i) {
        const Particle& p = particles[i];
        // Runs from 0 to just under 1, since Simulate removes a particle once its age reaches its
        // lifetime. With a size of 2 and an end factor of 0, a quarter of the way gives 1.5.
        const float u = p.age / p.lifetime;
        ParticleVertex& v = out[i];
        v.position = world ? p.position : transform().TransformPoint(p.position);
        v.size = p.size * (1 + (endSizeFactor - 1) * u);
        v.color = p.color;
        v.color.a *= 1 + (endAlpha - 1) * u;
    }
    return static_cast<int>(n);
}

}  // namespace eng
