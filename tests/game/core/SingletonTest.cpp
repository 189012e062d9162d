/*
 * Checks how a manager class finds its single instance in the current engine's world, using Utils
 * as the example. A lookup searches the world and remembers what it found, or that it found
 * nothing. The tests then change the world by adding, destroying, hiding or moving managers, or
 * switch engines, and check that the remembered answer never outlives its truth.
 */
#include <gtest/gtest.h>

#include "game/core/FoundationTestKit.h"
#include "game/core/Utils.h"

namespace {

class SingletonLookup : public ::testing::Test {
protected:
    void SetUp() override { eng::Log::SetQuiet(true); }
    std::unique_ptr<eng::Engine> engine = kit::MakeEngine("");
    eng::World& world() { return engine->world; }
};

// The first lookup sees both managers, warns and stores the first. The next two answer from the
// stored one, so three calls leave one warning.
TEST_F(SingletonLookup, TwoManagersWarnOnceAtTheStoringLookupAndTheFirstWins) {
    Utils* first = world().CreateObject("A")->AddComponent<Utils>();
    world().CreateObject("B")->AddComponent<Utils>();
    eng::LogCapture log;
    EXPECT_EQ(Utils::Instance(), first);
    EXPECT_EQ(Utils::Instance(), first);
    EXPECT_EQ(Utils::Instance(), first);
    EXPECT_EQ(log.Count(eng::LogLevel::Warning, "There is more than one manager of this type in this scene : Utils"), 1);
}

TEST_F(SingletonLookup, NoManagerGivesNoneAndCreatesNothing) {
    size_t before = world().Objects().size();
    EXPECT_EQ(Utils::Instance(), nullptr);
    EXPECT_EQ(world().Objects().size(), before);
}

TEST_F(SingletonLookup, ADestroyedManagerIsForgottenAndTheNextOneFound) {
    eng::GameObject* a = world().CreateObject("A");
    a->AddComponent<Utils>();
    ASSERT_NE(Utils::Instance(), nullptr);
    world().Destroy(a);
    // The frame lets the destruction complete before the next lookup.
    kit::RunFrames(*engine, 1);
    EXPECT_EQ(Utils::Instance(), nullptr);
    Utils* next = world().CreateObject("B")->AddComponent<Utils>();
    EXPECT_EQ(Utils::Instance(), next);
}

TEST_F(SingletonLookup, AnInactiveManagerIsNotFoundAndSetActiveHidesTheLiveOne) {
    eng::GameObject* hidden = world().CreateObject("Hidden");
    hidden->AddComponent<Utils>();
    hidden->SetActive(false);
    EXPECT_EQ(Utils::Instance(), nullptr);
    eng::GameObject* shown = world().CreateObject("Shown");
    shown->AddComponent<Utils>();
    // Acts on the manager a lookup finds. The hidden one is passed over, so it is the shown object
    // that gets switched off.
    Utils::SetActive(false);
    EXPECT_FALSE(shown->ActiveSelf());
}

// A lookup that found nothing is remembered, but never past a change that could bring a
// manager into view: one added, one activated, one moved out from under an inactive parent.
TEST_F(SingletonLookup, AManagerThatAppearsAfterAMissIsFound) {
    enum Route { kAdded, kActivated, kReparented };
    for (Route route : {kAdded, kActivated, kReparented}) {
        // A new engine for each route, so neither the last route's manager nor its remembered miss
        // carries over.
        engine = kit::MakeEngine("");
        eng::GameObject* holder = world().CreateObject("Holder");
        eng::GameObject* parent = world().CreateObject("Parent");
        Utils* manager = nullptr;
        if (route == kActivated) {
            manager = holder->AddComponent<Utils>();
            holder->SetActive(false);
        } else if (route == kReparented) {
            parent->SetActive(false);
            // The holder stays active itself but sits under an inactive parent, which hides its
            // manager until it is detached below.
            holder->transform.SetParent(parent);
            manager = holder->AddComponent<Utils>();
        }
        ASSERT_EQ(Utils::Instance(), nullptr) << route;
        ASSERT_EQ(Utils::Instance(), nullptr) << route;  // the remembered miss
        if (route == kAdded) manager = holder->AddComponent<Utils>();
        if (route == kActivated) holder->SetActive(true);
        if (route == kReparented) holder->transform.SetParent(nullptr);
        EXPECT_EQ(Utils::Instance(), manager) << route;
    }
}

TEST(SingletonPerEngine, EachEngineHasItsOwnInstance) {
    eng::Log::SetQuiet(true);
    auto a = kit::MakeEngine("");
    Utils* inA = a->world.CreateObject("U")->AddComponent<Utils>();
    EXPECT_EQ(Utils::Instance(), inA);
    {
        // Making an engine also makes it the current one, so the lookup below searches this empty
        // world.
        auto b = kit::MakeEngine("");
        EXPECT_EQ(Utils::Instance(), nullptr) << "a handle of one engine must never be read in another";
    }
    // The inner engine is gone by now, and the first has to be made current again before lookups
    // can reach its world.
    a->MakeCurrent();
    EXPECT_EQ(Utils::Instance(), inA);
}

}  // namespace
