// Frame-loop cost and steady-state allocations: 1,000 objects, each with two components doing
// trivial per-frame work and a running routine. The baseline runs the same work through plain
// virtual calls with no engine, in the same process.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <new>
#include <vector>

#include "engine/core/Engine.h"

namespace {
size_t allocations = 0;
}
// Replacing the global allocation functions makes plain new calls anywhere in the process add to
// the counter, engine and standard library included. malloc(0) may return null, so a zero-byte
// request asks for one byte and null then means only out of memory.
void* operator new(size_t n) {
    ++allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](size_t n) {
    ++allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
// The sized forms go to free as well, because the memory came from malloc whichever delete the
// compiler picks.
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }

using namespace eng;

namespace {

struct Work {
    virtual ~Work() = default;
    virtual void Tick(float dt) = 0;
};

class Drifter : public Component, public Work {
    ENG_COMPONENT(Drifter, Component)
public:
    float phase = 0;
    void Tick(float dt) override { phase += dt; }
    void Update() override {
        Tick(static_cast<float>(Engine::Current()->time.deltaTime));
        transform().SetLocalPosition({phase, 0, 0});
    }
};

class Counter : public Component, public Work {
    ENG_COMPONENT(Counter, Component)
public:
    int ticks = 0;
    void Tick(float) override { ++ticks; }
    void LateUpdate() override { Tick(0); }
};

// Never finishes: it resumes once per NextFrame and touches c each time, so the counter has to
// outlive the routine.
Routine Pulse(Counter* c) {
    for (;;) {
        co_await NextFrame();
        c->ticks += 1;
    }
}

double CpuSeconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

}  // namespace

int main() {
    Log::SetQuiet(true);
    EngineConfig cfg;
    cfg.loadProject = false;
    Engine engine(cfg);
    for (int i = 0; i < 1000; ++i) {
        GameObject* go = engine.world.CreateObject("o");
        go->AddComponent<Drifter>();
        auto* c = go->AddComponent<Counter>();
        c->StartRoutine(Pulse(c));
    }
    const double dt = 1.0 / 60.0;
    for (int i = 0; i < 120; ++i) engine.Frame(dt);  // warm-up: starts, buffers grown

    const int frames = 2000;
    size_t before = allocations;
    double t0 = CpuSeconds();
    for (int i = 0; i < frames; ++i) engine.Frame(dt);
    double ours = CpuSeconds() - t0;
    // Rounded up, so a single stray allocation in the measured frames shows.
    size_t perFrame = (allocations - before + frames - 1) / frames;

    // Baseline: the same per-object work with plain virtual calls.
    std::vector<Work*> work;
    // Both vectors get their full size at once, since the pointers taken below would dangle if
    // they grew. These components belong to no engine object, so only Tick is called on them, not
    // Update, which needs a transform.
    std::vector<Drifter> drifters(1000);
    std::vector<Counter> counters(1000);
    for (int i = 0; i < 1000; ++i) {
        work.push_back(&drifters[static_cast<size_t>(i)]);
        work.push_back(&counters[static_cast<size_t>(i)]);
    }
    volatile float sink = 0;
    t0 = CpuSeconds();
    // The bare loop is short against the clock's resolution, so it runs 40,000 passes and the
    // division by 20 brings the time back to 2,000 frames.
    for (int f = 0; f < frames * 20; ++f) {
        for (Work* w : work) w->Tick(static_cast<float>(dt));
        sink = sink + drifters[0].phase;
    }
    double bare = (CpuSeconds() - t0) / 20;

    std::printf("frame_us: %.2f\n", ours / frames * 1e6);
    std::printf("baseline_frame_us: %.2f\n", bare / frames * 1e6);
    std::printf("frame_overhead_ratio: %.2f\n", bare > 0 ? ours / bare : 0.0);
    std::printf("frames_per_cpu_second: %.0f\n", ours > 0 ? frames / ours : 0.0);
    // One allocation in 2,000 frames gives (1 + 1999) / 2000 = 1, none gives 1999 / 2000 = 0.
    std::printf("frame_allocs_steady: %zu\n", perFrame);
    return 0;
}
