/*
 * Runs the animation system through a real Engine, without a project, on small JSON clips and
 * controllers from the neighbouring assets folder. The fixture builds one root object carrying a
 * Chest, whose journal collects the events that clips send while Step advances engine frames.
 * Tests attach an Animation (a single clip) or an Animator (a state machine) to that root, step a
 * known amount of time, then compare pose, state and journal with values worked out by hand. Steps
 * such as 0.25 are exact in binary, so the expected times add up without drift.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/anim/AnimTypes.h"
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace animtest {
namespace {

using namespace eng;

// The folder comes from the source path compiled in through __FILE__, so the source tree must
// still be reachable when the test runs.
std::string TestAssets() { return (std::filesystem::path(__FILE__).parent_path() / "assets").string(); }

// Receives the clips' events and writes down when they arrive (in the animated clip's time).
class Chest : public Component {
    ENG_COMPONENT(Chest, Component)
public:
    // Event names in order of arrival. Nothing but a test clears it, so counts run on over all
    // steps of a test.
    std::vector<std::string> journal;
    void OnChestStartedOpening() { journal.push_back("opening"); }
    void Beat() { journal.push_back("beat"); }
    void Wrap() { journal.push_back("wrap"); }
    // Clip events reach the component through these registered names, which must match the event
    // names in the JSON assets.
    static void Reflect(TypeBuilder<Chest>& t) {
        t.Method("OnChestStartedOpening", &Chest::OnChestStartedOpening).Method("Beat", &Chest::Beat).Method("Wrap", &Chest::Wrap);
    }
    int Count(const char* what) const { return static_cast<int>(std::count(journal.begin(), journal.end(), what)); }
};

class Anim : public ::testing::Test {
protected:
    // Static because it runs while the engine member is still being initialised. RegisterAnimTypes
    // comes before the Engine is constructed and before any test adds an animation component.
    static EngineConfig Config() {
        EngineConfig cfg;
        cfg.loadProject = false;
        cfg.assetDir = TestAssets();
        RegisterAnimTypes();
        return cfg;
    }
    // Declaration order matters here: root is created in the engine's world and chest is added to
    // root, so neither can move above engine.
    Engine engine{Config()};
    GameObject* root = engine.world.CreateObject("chest");
    Chest* chest = root->AddComponent<Chest>();

    template <class T>
    AssetRef<T> Load(const std::string& path) {
        std::string err;
        // A failed load yields an empty ref and a test failure carrying the loader's message, but
        // the test goes on.
        AssetRef<T> ref{path, engine.assets.LoadRecord<T>(path, &err)};
        EXPECT_TRUE(ref) << err;
        return ref;
    }
    Animator* MakeAnimator() {
        auto* a = root->AddComponent<Animator>();
        a->SetController(Load<AnimatorController>("controllers/Chest.json"));
        return a;
    }
    // Each of the frames lasts the given seconds, so Step(0.25, 4) is four frames and one second,
    // not one frame split in four.
    void Step(double seconds, int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.Frame(seconds);
    }
};

TEST_F(Anim, TracksInterpolateLinearlyAndActiveSteps) {
    GameObject* lid = engine.world.CreateObject("Lid", root);
    GameObject* glow = engine.world.CreateObject("Glow", lid);
    float alpha = -1;
    // A property registered by the test shows that a track can drive a custom setter. The value
    // arrives in x, and the object passed must be the track's target, not the animated root.
    AnimPropertyRegistry::Register("testAlpha", [&](GameObject& go, const Vec4& v) {
        EXPECT_EQ(&go, lid);
        alpha = v.x;
    });
    auto* anim = root->AddComponent<Animation>();
    anim->clip = Load<AnimClip>("anim/Tracks.json");
    ASSERT_TRUE(anim->Play("Tracks"));
    struct Point { float t; Vec3 position; float scale; bool glowOn; float alpha; };
    // Positions between keys are blended: x goes 0, 1, 2 over the first half second. The active
    // flag has no in-between and flips at 0.5. The last row lies past the end at 1 and repeats the
    // final pose.
    const Point points[] = {
        {0, {0, 0, 0}, 1, false, 1},        {0.25f, {1, 0, 0}, 1, false, 0.75f}, {0.5f, {2, 0, 0}, 2, true, 0.5f},
        {0.75f, {2, 2, 0}, 3, true, 0.25f}, {1, {2, 4, 0}, 3, true, 0},          {1.25f, {2, 4, 0}, 3, true, 0},
    };
    for (const Point& p : points) {
        // The row at t 0 is checked before any frame has run, so Play itself must apply the first
        // pose.
        if (p.t > 0) Step(0.25);
        EXPECT_NEAR(root->transform.GetLocalPosition().x, p.position.x, 1e-4f) << "t " << p.t;
        EXPECT_NEAR(root->transform.GetLocalPosition().y, p.position.y, 1e-4f) << "t " << p.t;
        EXPECT_NEAR(lid->transform.GetLocalScale().z, p.scale, 1e-4f) << "before the first key the first key holds; t " << p.t;
        EXPECT_EQ(glow->ActiveSelf(), p.glowOn) << "t " << p.t;
        EXPECT_NEAR(alpha, p.alpha, 1e-4f) << "t " << p.t;
    }
    EXPECT_FALSE(anim->IsPlaying()) << "a clip that does not loop stops at its end";
}

TEST_F(Anim, AnEventFiresOnceAtItsTimeEvenWhenAFrameJumpsPastIt) {
    // The frame lengths reach the event at 0.5 differently: 0.3 passes it on the second frame, at
    // 0.6, and a third of a second does so at about 0.667.
    for (double frame : {0.1, 0.3, 1.0 / 3}) {
        chest->journal.clear();
        auto* anim = root->AddComponent<Animation>();
        anim->clip = Load<AnimClip>("anim/Open.json");
        anim->Play();
        int framesBefore = 0;
        // The cap of 100 frames turns an event that never fires into a failed check instead of an
        // endless loop.
        while (chest->journal.empty() && framesBefore < 100) {
            Step(frame);
            ++framesBefore;
        }
        EXPECT_GE(anim->GetTime(), 0.5f) << "not before its time, frame " << frame;
        EXPECT_LT(anim->GetTime() - frame, 0.5f) << "in the frame that passes it, frame " << frame;
        Step(frame, 10);
        EXPECT_EQ(chest->Count("opening"), 1) << "frame " << frame;
        // Removed at once so that the next round's Animation is the only one sending events to the
        // chest.
        engine.world.DestroyImmediate(anim);
    }
}

TEST_F(Anim, LoopingStatesFireTheirEventsOncePerPassAlsoWhenAFrameSpansPasses) {
    Animator* animator = MakeAnimator();
    ASSERT_EQ(animator->GetCurrentStateName(), "Idle");
    Step(0.25, 9);  // 2.25 s: passes start at 0, 1, 2; beats at 0.5 and 1.5
    EXPECT_EQ(chest->Count("wrap"), 3) << "an event at 0 fires as each pass begins";
    EXPECT_EQ(chest->Count("beat"), 2);
    // The clip runs from 2.25 to 4.75 in one frame. That passes beats at 2.5, 3.5 and 4.5 (2 + 3 =
    // 5) and pass starts at 3 and 4 (3 + 2 = 5). Normalized time keeps counting whole passes
    // instead of wrapping to 0.75.
    animator->speed = 10;  // one frame of 0.25 s now covers 2.5 clip seconds
    Step(0.25);
    EXPECT_EQ(chest->Count("beat"), 5);
    EXPECT_EQ(chest->Count("wrap"), 5);
    EXPECT_NEAR(animator->GetNormalizedTime(), 4.75f, 1e-4f);
}

TEST_F(Anim, ATriggerTakesItsTransitionAndIsUsedUp) {
    Animator* animator = MakeAnimator();
    Step(0.25);
    animator->SetTrigger("Open");
    EXPECT_EQ(animator->GetCurrentStateName(), "Idle") << "transitions are taken as the animator advances";
    Step(0.25);
    EXPECT_EQ(animator->GetCurrentStateName(), "Open");
    // The frame that takes the transition leaves the new state at its start; its 0.25 s is not
    // spent on Open.
    EXPECT_FLOAT_EQ(animator->GetNormalizedTime(), 0);
    EXPECT_FALSE(animator->GetBool("Open")) << "the transition consumed the trigger";
    Step(0.25, 4);
    EXPECT_EQ(animator->GetCurrentStateName(), "Closed") << "left at its exit time";
    EXPECT_EQ(chest->Count("opening"), 1);
}

TEST_F(Anim, AnyStateTransitionsNeedAllTheirConditions) {
    Animator* animator = MakeAnimator();
    animator->SetInteger("Level", 3);
    Step(0.25);
    EXPECT_EQ(animator->GetCurrentStateName(), "Idle") << "Happy is still false";
    animator->SetBool("Happy", true);
    Step(0.25);
    EXPECT_EQ(animator->GetCurrentStateName(), "Dance");
    // Both conditions still hold during these frames. Restarting Dance each time would keep the
    // time at 0 instead of 0.75.
    Step(0.25, 3);
    EXPECT_NEAR(animator->GetNormalizedTime(), 0.75f, 1e-4f) << "no transition back into itself every frame";
    // Happy stays true, so Level alone decides whether the any-state transition fires again from
    // Idle.
    animator->SetInteger("Level", 2);
    animator->Play("Idle");
    Step(0.25);
    EXPECT_EQ(animator->GetCurrentStateName(), "Idle") << "2 is not greater than 2";
}

TEST_F(Anim, PlayFromAPointPosesThereAndSkipsEarlierEvents) {
    Animator* animator = MakeAnimator();
    animator->Play("Open", 0.75f);
    EXPECT_EQ(animator->GetCurrentStateName(), "Open");
    EXPECT_FLOAT_EQ(animator->GetNormalizedTime(), 0.75f);
    EXPECT_NEAR(root->transform.GetLocalPosition().y, 1.5f, 1e-4f) << "posed at once";
    Step(0.125);
    EXPECT_NEAR(animator->GetNormalizedTime(), 0.875f, 1e-4f);
    EXPECT_EQ(chest->Count("opening"), 0) << "the event at 0.5 lies before the start point";
    // Playing the current state again moves it back from 0.875 to 0.5. The start point is
    // inclusive, so the event there counts as still to come.
    animator->Play("Open", 0.5f);
    Step(0.125);
    EXPECT_EQ(chest->Count("opening"), 1) << "an event exactly at the start point fires";
}

TEST_F(Anim, UnscaledAnimatorsRunWhileTimeIsFrozen) {
    Animator* animator = MakeAnimator();
    // A second animator with the same controller but the default update mode is the control: it
    // must stand still at time scale 0 while the first reaches 0.5.
    GameObject* other = engine.world.CreateObject("other");
    auto* frozen = other->AddComponent<Animator>();
    frozen->SetController(Load<AnimatorController>("controllers/Chest.json"));
    animator->updateMode = AnimatorUpdateMode::UnscaledTime;
    engine.time.timeScale = 0;
    Step(0.25, 2);
    EXPECT_NEAR(animator->GetNormalizedTime(), 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(frozen->GetNormalizedTime(), 0);
}

TEST_F(Anim, DataProblemsAreReportedNotFatal) {
    // The capture has to exist before the first faulty call, as the checks below read what was
    // logged from here on.
    LogCapture log;
    Log::SetQuiet(true);
    auto* anim = root->AddComponent<Animation>();
    anim->clip = Load<AnimClip>("anim/Broken.json");
    // Bad tracks and events inside a clip do not stop it from playing, while asking for an unknown
    // clip name returns false.
    EXPECT_TRUE(anim->Play());
    Step(0.25);
    EXPECT_FALSE(anim->Play("Missing"));
    Animator* animator = MakeAnimator();
    animator->Play("Missing");
    animator->SetTrigger("Missing");
    // The repeated call is deliberate: two uses of the same unknown parameter must leave one
    // warning.
    animator->SetTrigger("Missing");
    Log::SetQuiet(false);
    EXPECT_TRUE(log.Contains("no object at 'Nowhere'"));
    EXPECT_TRUE(log.Contains("no animatable property 'wobble'"));
    EXPECT_TRUE(log.Contains("need 3 numbers each"));
    EXPECT_TRUE(log.Contains("'NobodyListens' has no receiver"));
    EXPECT_TRUE(log.Contains("no clip 'Missing'"));
    EXPECT_TRUE(log.Contains("no state 'Missing'"));
    EXPECT_EQ(log.Count(LogLevel::Warning, "no parameter 'Missing'"), 1) << "reported once per animator";
    EXPECT_EQ(animator->GetCurrentStateName(), "Idle");
}

}  // namespace
}  // namespace animtest
