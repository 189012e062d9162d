/*
 * Checks the general helpers: delayed calls, time reset, child queries, tagging, random choice and
 * the simple mover components. The static helpers are called directly on objects built here, while
 * the delayed calls and the movers need engine time to pass through RunFor. Several tests change
 * the time scale, because what they check is which clock the code follows.
 */
#include <set>

#include <gtest/gtest.h>

#include "game/core/FoundationTestKit.h"
#include "game/core/Movers.h"
#include "game/core/UsefulExtensions.h"
#include "game/core/Utils.h"

namespace {

class UtilsFixture : public ::testing::Test {
protected:
    void SetUp() override { eng::Log::SetQuiet(true); }
    std::unique_ptr<eng::Engine> engine = kit::MakeEngine("");
    eng::GameObject* Make(const char* name, eng::GameObject* parent = nullptr) { return engine->world.CreateObject(name, parent); }
};

TEST_F(UtilsFixture, InvokeWithUnscaledTimeKeepsRealTimeUnderSlowMotion) {
    Utils* utils = Make("Utils")->AddComponent<Utils>();
    // Any component would do as the runner. It is kept apart from the Utils object to show that
    // the routine lives with whoever started it.
    auto* owner = Make("Owner")->AddComponent<Rotator>();
    engine->time.timeScale = 0.1;
    int fired = 0;
    owner->StartRoutine(utils->InvokeWithUnscaledTime([&] { ++fired; }, 2.0));
    // RunFor counts real seconds here: 1.9 leaves the call pending and 0.2 more brings it to 2.1,
    // past the delay.
    engine->RunFor(1.9);
    EXPECT_EQ(fired, 0);
    engine->RunFor(0.2);
    EXPECT_EQ(fired, 1) << "2 s of real time, not 20";
    engine->RunFor(3);
    EXPECT_EQ(fired, 1) << "fires once";

    owner->StartRoutine(utils->InvokeWithUnscaledTime([&] { ++fired; }, 0));
    EXPECT_EQ(fired, 2) << "no delay: runs as it starts";
    owner->StartRoutine(utils->InvokeWithUnscaledTime([&] { ++fired; }, 1.0));
    // Destroyed with its one-second delay still running, so the count has to stay at 2.
    engine->world.Destroy(owner->gameObject);
    engine->RunFor(2);
    EXPECT_EQ(fired, 2) << "dies with the component that runs it";
}

TEST_F(UtilsFixture, ResetTimeScaleRestoresNormalSpeedAndStep) {
    engine->time.timeScale = 0.4;
    // 0.008 is the normal step of 0.02 times 0.4, as slow motion would leave it. Both values have
    // to be restored together.
    engine->time.fixedDeltaTime = 0.008;
    Utils::ResetTimeScale();
    EXPECT_DOUBLE_EQ(engine->time.timeScale, 1.0);
    EXPECT_DOUBLE_EQ(engine->time.fixedDeltaTime, 0.02);
}

TEST_F(UtilsFixture, ChildQueriesWalkDirectChildrenFirstThenEachSubtreeInOrder) {
    eng::GameObject* root = Make("root");
    eng::GameObject* a = Make("a", root);
    eng::GameObject* b = Make("b", root);
    eng::GameObject* a1 = Make("a1", a);
    eng::GameObject* a11 = Make("a11", a1);
    eng::GameObject* b1 = Make("b1", b);
    EXPECT_EQ(Utils::GetChildren(root), (std::vector<eng::GameObject*>{a, b}));
    EXPECT_TRUE(Utils::GetChildren(nullptr).empty());
    // Plain depth-first order would put a1 and a11 before b, and level by level would put b1
    // before a11. This order is neither, so code that relies on it should not swap the walk.
    EXPECT_EQ(Utils::GetAllChildren(root), (std::vector<eng::GameObject*>{a, b, a1, a11, b1}));
    auto* r = b->AddComponent<Rotator>();
    b->AddComponent<Rotator>();
    auto* deep = a11->AddComponent<Rotator>();
    // b carries two Rotators but only its first is listed, and the one on a11 is left out because
    // a11 is not a direct child.
    EXPECT_EQ(Utils::GetChildrenWithComponent<Rotator>(root), (std::vector<Rotator*>{r}));
    EXPECT_EQ(Utils::GetAllChildrenWithComponent<Rotator>(root), (std::vector<Rotator*>{r, deep}));

    UsefulExtensions::SetTagsRecursive(root, "AI");
    for (eng::GameObject* go : {root, a, b, a1, a11, b1}) EXPECT_EQ(go->tag, "AI") << go->name;
}

TEST_F(UtilsFixture, GetRandomDrawsEveryIndexAndRefusesAnEmptyList) {
    std::vector<int> list{10, 20, 30};
    std::set<int> seen;
    // With even odds, the chance that 200 draws miss a given item is (2/3)^200, too small to
    // matter.
    for (int i = 0; i < 200; ++i) seen.insert(UsefulExtensions::GetRandom(list));
    EXPECT_EQ(seen, (std::set<int>{10, 20, 30}));
    EXPECT_THROW(UsefulExtensions::GetRandom(std::vector<int>{}), std::out_of_range);
}

TEST_F(UtilsFixture, MoversFollowAndTurnByScaledFrameTime) {
    eng::GameObject* target = Make("target");
    target->transform.SetPosition({1, 2, 3});
    auto* follow = Make("follower")->AddComponent<FollowObject>();
    follow->target = target;
    follow->yOffset = 5;
    auto* spin = Make("spinner")->AddComponent<AutoRotate>();
    engine->time.timeScale = 0.5;
    engine->RunFor(1.0);
    // The follower takes the target's place with the offset added to its height: 2 + 5 = 7.
    EXPECT_NEAR(glm::distance(follow->transform().GetPosition(), eng::Vec3(1, 7, 3)), 0, 1e-4);
    EXPECT_NEAR(spin->transform().GetEulerAngles().y, 24, 0.05) << "48 deg/s for half a second of game time";
    engine->world.Destroy(target);
    engine->RunFor(0.1);  // a lost target leaves the follower where it is
    EXPECT_NEAR(follow->transform().GetPosition().y, 7, 1e-4);
}

}  // namespace
