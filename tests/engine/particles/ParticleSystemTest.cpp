/*
 * Checks the life of a particle system by running an engine in fixed quarter-second frames and
 * counting particles. The fixture configures a system while its object is inactive, then activates
 * it so that it plays with those settings. The tests follow emission, bursts, stopping, movement
 * and ageing from there, and a last test compares whole runs by seed. The expected counts depend
 * on the frame length.
 */
#include <gtest/gtest.h>

#include <array>

#include "engine/core/Engine.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/ParticleTypes.h"

namespace particletest {
namespace {

using namespace eng;

EngineConfig Bare(uint64_t seed = 1) {
    EngineConfig cfg;
    cfg.loadProject = false;
    cfg.seed = seed;
    RegisterParticleTypes();
    return cfg;
}

class Particles : public ::testing::Test {
protected:
    Engine engine{Bare()};
    GameObject* go = engine.world.CreateObject("fx");

    // A system set up on an inactive object, so its settings are in place when it starts playing.
    ParticleSystem* Make(void (*setup)(ParticleSystem&)) {
        // The object has to be inactive before AddComponent; otherwise the system could start
        // playing with default settings. The setup is a plain function pointer, so the lambdas
        // passed in cannot capture anything.
        go->SetActive(false);
        auto* ps = go->AddComponent<ParticleSystem>();
        setup(*ps);
        go->SetActive(true);
        return ps;
    }
    void Step(int frames) {
        // Four frames make one second, and 0.25 is exact in binary, so times such as 0.5 and 1 are
        // hit without rounding error.
        for (int i = 0; i < frames; ++i) engine.Frame(0.25);
    }
};

TEST_F(Particles, APlayThatDoesNotLoopEndsAfterItsDurationAndItsParticles) {
    ParticleSystem* ps = Make([](ParticleSystem& p) {
        p.looping = false;
        p.duration = 1;
        p.rateOverTime = 20;
        p.startLifetime = 1.5f;
    });
    EXPECT_TRUE(ps->IsPlaying()) << "plays on awake";
    Step(2);
    // 20 per second over 0.5 s gives 10; the full second of emission gives 20.
    EXPECT_EQ(ps->ParticleCount(), 10);
    EXPECT_TRUE(ps->IsEmitting());
    Step(2);
    EXPECT_FALSE(ps->IsEmitting()) << "the duration is over";
    EXPECT_TRUE(ps->IsPlaying()) << "its particles still live";
    EXPECT_EQ(ps->ParticleCount(), 20);
    // Ten frames have now run, 2.5 s in all: the 1 s duration plus the 1.5 s lifetime of the last
    // particles.
    Step(6);
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_FALSE(ps->IsPlaying());
    EXPECT_FALSE(ps->IsAlive());
}

TEST_F(Particles, StopEndsEmissionAndClearRemovesWhatIsLeft) {
    ParticleSystem* ps = Make([](ParticleSystem& p) {
        p.rateOverTime = 8;
        p.startLifetime = 10;
    });
    Step(4);
    ps->Stop();
    // An explicit Stop ends playing at once, while a system whose duration runs out counts as
    // playing until its particles are gone.
    EXPECT_FALSE(ps->IsPlaying());
    EXPECT_TRUE(ps->IsAlive()) << "stopped, but particles remain";
    Step(4);
    EXPECT_EQ(ps->ParticleCount(), 8) << "no new particles after Stop";
    ps->Clear();
    EXPECT_FALSE(ps->IsAlive());
    ps->Play();
    Step(1);
    // 8 per second over one 0.25 s frame gives 2, so Play starts afresh after Clear.
    EXPECT_EQ(ps->ParticleCount(), 2);
    go->SetActive(false);
    EXPECT_EQ(ps->ParticleCount(), 0) << "switching the object off clears it";
    go->SetActive(true);
    EXPECT_TRUE(ps->IsPlaying()) << "and switching it on plays it again";
}

TEST_F(Particles, BurstsEmitTheirCountOncePerLoopWithinTheParticleLimit) {
    ParticleSystem* ps = Make([](ParticleSystem& p) {
        p.rateOverTime = 0;
        p.duration = 1;
        p.startLifetime = 10;
        p.bursts = {{0, 7}, {0.5f, 3}};
    });
    Step(1);
    EXPECT_EQ(ps->ParticleCount(), 7);
    Step(1);
    // The second frame ends at exactly 0.5 s, and the burst due at that moment is already
    // included: 7 + 3.
    EXPECT_EQ(ps->ParticleCount(), 10);
    Step(2);
    EXPECT_EQ(ps->ParticleCount(), 17) << "the next loop starts with the burst at 0";
    ps->maxParticles = 18;
    // This second would add the 3 at 0.5 and the 7 of the next loop, 27 in all, but the limit
    // stops the count at 18. The 10 s lifetime keeps any from dying meanwhile.
    Step(4);
    EXPECT_EQ(ps->ParticleCount(), 18);
}

TEST_F(Particles, ParticlesMoveWithSpeedAndGravityAndDieAtTheirLifetime) {
    go->transform.SetPosition({0, 10, 0});
    ParticleSystem* ps = Make([](ParticleSystem& p) {
        p.rateOverTime = 0;
        p.bursts = {{0, 4}};
        p.shape = ParticleShape::Cone;
        p.radius = 0;
        p.angle = 0;  // straight along the object's forward
        p.startSpeed = 2;
        p.startLifetime = 0.5f;
        p.gravityModifier = 1;
    });
    Step(2);
    ASSERT_EQ(ps->ParticleCount(), 4);
    std::array<ParticleVertex, 8> out;
    ASSERT_EQ(ps->GetParticles(out), 4);
    // Particles born in the first frame first move in the second, so they have travelled 2 * 0.25
    // = 0.5.
    EXPECT_NEAR(out[0].position.z, 0.5f, 1e-4f);
    // Gravity changes the velocity before the position is moved, so the first step already falls
    // 9.81 * 0.25 * 0.25 = 0.613.
    EXPECT_NEAR(out[0].position.y, 10 - 9.81f * 0.25f * 0.25f, 1e-4f) << "one step under gravity";
    go->transform.SetPosition({5, 10, 0});
    // Read again without a frame in between, so only the object has moved.
    ps->GetParticles(out);
    EXPECT_NEAR(out[0].position.x, 0, 1e-4f) << "world-space particles stay behind";
    Step(1);
    EXPECT_EQ(ps->ParticleCount(), 0) << "half a second old";
}

TEST(ParticleDeterminism, TheSameSeedGivesTheSameParticles) {
    auto run = [](uint64_t seed) {
        // Each run gets its own engine, so no random state carries over from one run to the next.
        Engine engine(Bare(seed));
        auto* ps = engine.world.CreateObject("fx")->AddComponent<ParticleSystem>();
        ps->shape = ParticleShape::Sphere;
        for (int i = 0; i < 10; ++i) engine.Frame(0.25);
        std::array<ParticleVertex, 64> out;
        int n = ps->GetParticles(out);
        return std::pair{n, out[static_cast<size_t>(n / 2)].position};
    };
    auto a = run(7), b = run(7), c = run(8);
    EXPECT_EQ(a.first, b.first);
    // Compared without a tolerance: the same seed must repeat the position exactly. Seed 8 must
    // differ, which shows that the seed really reaches the particles.
    EXPECT_EQ(a.second, b.second);
    EXPECT_NE(a.second, c.second);
}

}  // namespace
}  // namespace particletest
