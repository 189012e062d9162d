/*
 * Pins down the order in which component hooks run, and what becomes of objects, handles and
 * queries when things are deactivated or destroyed. Recorder components write entries such as
 * "a.Update" to one shared journal; a test changes the world or runs a frame, then takes the
 * journal and compares it. The later tests cover physics step counts, exceptions in hooks and
 * transform maths.
 */
#include <gtest/gtest.h>

#include "TestComponents.h"

using namespace test;

namespace {

class Lifecycle : public ::testing::Test {
protected:
    Engine engine{TestConfig()};
    std::vector<std::string>& journal = Recorder::Journal();
    void SetUp() override {
        Log::SetQuiet(true);
        // The journal is shared by the whole process, so entries left by an earlier test would
        // show up in this one.
        journal.clear();
    }
    Recorder* Add(GameObject* go, const std::string& label) {
        auto* r = go->AddComponent<Recorder>();
        // The label is set after AddComponent returns, so anything recorded during that call does
        // not carry it yet.
        r->label = label;
        return r;
    }
    // Takes the entries and leaves the journal empty, so each comparison sees only what happened
    // since the last one.
    std::vector<std::string> Take() { return std::exchange(journal, {}); }
};

TEST_F(Lifecycle, SceneObjectsFollowTheFixedOrderFromCreationToDestruction) {
    ASSERT_TRUE(engine.scenes.LoadSceneNow(*engine.scenes.Find("First")));
    // Awake and OnEnable run as a pair for one object before the next object's turn; Start waits
    // for the first frame.
    EXPECT_EQ(Take(), (std::vector<std::string>{"keeper.Awake", "keeper.OnEnable", "a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));

    engine.time.fixedDeltaTime = 1.0 / 60.0;  // exactly one physics step this frame
    engine.Frame(1.0 / 60.0);
    // A phase runs for all components before the next phase begins, so code in LateUpdate can rely
    // on every Update of that frame being done.
    EXPECT_EQ(Take(), (std::vector<std::string>{"keeper.Start", "a.Start", "b.Start", "keeper.FixedUpdate", "a.FixedUpdate",
                                                "b.FixedUpdate", "keeper.Update", "a.Update", "b.Update", "keeper.LateUpdate",
                                                "a.LateUpdate", "b.LateUpdate"}));

    engine.world.Destroy(engine.world.Find("A"));
    EXPECT_TRUE(Take().empty()) << "destruction waits for the end of the frame";
    // A step of 1 s is far longer than this frame, which keeps FixedUpdate out of the list below.
    engine.time.fixedDeltaTime = 1;
    engine.Frame(1.0 / 60.0);
    // Only A was destroyed, but b goes with it and gets its hooks first. Neither is updated again,
    // although both still existed when the frame began.
    EXPECT_EQ(Take(), (std::vector<std::string>{"keeper.Update", "keeper.LateUpdate", "b.OnDisable", "b.OnDestroy", "a.OnDisable",
                                                "a.OnDestroy"}));
}

TEST_F(Lifecycle, ComponentsOfInactiveObjectsWaitForActivation) {
    engine.time.fixedDeltaTime = 1;  // no physics step in the frames below
    GameObject* parent = engine.world.CreateObject("parent");
    parent->SetActive(false);
    GameObject* child = engine.world.CreateObject("child", parent);
    Recorder* r = Add(child, "c");
    engine.Frame(0.01);
    EXPECT_TRUE(Take().empty());
    EXPECT_FALSE(r->IsActiveAndEnabled());

    parent->SetActive(true);
    // Activation runs these hooks inside SetActive, without waiting for a frame; Start follows in
    // the next frame, just before the first Update.
    EXPECT_EQ(Take(), (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
    engine.Frame(0.01);
    EXPECT_EQ(Take(), (std::vector<std::string>{"c.Start", "c.Update", "c.LateUpdate"}));

    parent->SetActive(false);
    r->SetEnabled(false);
    parent->SetActive(true);
    // The single OnDisable comes from the parent going inactive. Disabling a component that is
    // already off adds no second one.
    EXPECT_EQ(Take(), (std::vector<std::string>{"c.OnDisable"})) << "a disabled component stays off when its object returns";
    r->SetEnabled(true);
    // Awake and Start belong to the first activation only and do not run again.
    EXPECT_EQ(Take(), (std::vector<std::string>{"c.OnEnable"}));
}

TEST_F(Lifecycle, DestroyingDuringIterationIsSafeAndHandlesReadAsNone) {
    GameObject* a = engine.world.CreateObject("a");
    GameObject* b = engine.world.CreateObject("b");
    Recorder* ra = Add(a, "a");
    Recorder* rb = Add(b, "b");
    // Object a was created first, so its Update runs first and destroys b before b's turn in the
    // same pass.
    ra->destroyOtherInUpdate = true;
    ra->other = b;
    // The handles are taken while b is alive. After the frame the raw pointers b and rb dangle, so
    // only the handles may be asked.
    Handle<GameObject> hb = b;
    Handle<Recorder> hrb = rb;
    engine.Frame(0.01);
    std::vector<std::string> seen = Take();
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "b.Update"), 0) << "a destroyed object gets no more updates";
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "b.OnDestroy"), 1);
    EXPECT_FALSE(hb);
    EXPECT_FALSE(hrb);
    EXPECT_EQ(engine.world.Find("b"), nullptr);

    // The freed slot is reused by a new object; the old handle must not resolve to it.
    GameObject* fresh = engine.world.CreateObject("fresh");
    EXPECT_FALSE(hb);
    EXPECT_NE(hb.Get(), fresh);
}

TEST_F(Lifecycle, DestroyedComponentLeavesItsObject) {
    GameObject* a = engine.world.CreateObject("a");
    Recorder* r = Add(a, "a");
    Add(a, "second");
    engine.Frame(0.01);
    Take();
    // Destroys one component and not its object; r must not be used once the next frame has run.
    engine.world.Destroy(r);
    engine.Frame(0.01);
    std::vector<std::string> seen = Take();
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "a.OnDestroy"), 1);
    ASSERT_EQ(a->Components().size(), 1u);
    EXPECT_EQ(a->GetComponent<Recorder>()->label, "second");
}

TEST_F(Lifecycle, PhysicsStepsFollowTheScaledClock) {
    struct Case {
        double timeScale, fixedStep;
        int expectedSteps;
    };
    // Steps are scaled time over step length: 1 * 0.4 / 0.008 = 50 and 1 * 0.6 / 0.02 = 30. The
    // quotients are whole, so the last step falls right at the end of the second and rounding in
    // the clock must not lose it.
    for (Case c : {Case{1, 0.02, 50}, Case{0.4, 0.008, 50}, Case{0.6, 0.02, 30}, Case{0, 0.02, 0}}) {
        Engine e(TestConfig());
        auto* counter = e.world.CreateObject("counter")->AddComponent<StepCounter>();
        e.time.timeScale = c.timeScale;
        e.time.fixedDeltaTime = c.fixedStep;
        e.RunFor(1.0);
        EXPECT_EQ(counter->steps, c.expectedSteps) << "time scale " << c.timeScale << ", step " << c.fixedStep;
    }
}

TEST_F(Lifecycle, QueriesFindByTypeActiveOrNot) {
    GameObject* root = engine.world.CreateObject("root");
    GameObject* child = engine.world.CreateObject("child", root);
    GameObject* hidden = engine.world.CreateObject("hidden", child);
    Add(child, "c");
    Add(hidden, "h");
    hidden->SetActive(false);
    EXPECT_EQ(root->GetComponentInChildren<Recorder>()->label, "c");
    std::vector<Recorder*> found;
    root->GetComponentsInChildren(found);
    EXPECT_EQ(found.size(), 1u);
    found.clear();
    root->GetComponentsInChildren(found, true);
    EXPECT_EQ(found.size(), 2u);
    // Like the search through children, the count over the world leaves out inactive objects
    // unless asked for them.
    EXPECT_EQ(engine.world.CountObjectsOfType<Recorder>(), 1);
    EXPECT_EQ(engine.world.CountObjectsOfType<Recorder>(true), 2);
    EXPECT_EQ(engine.world.Find("root/child"), child);
    EXPECT_EQ(engine.world.Find("root/child/hidden"), nullptr);
    // The search starts at the object itself, so it gives hidden's own recorder, though inactive,
    // and not the one on its parent.
    EXPECT_EQ(hidden->GetComponentInParent<Recorder>()->label, "h");
}

TEST_F(Lifecycle, ExceptionInAHookIsLoggedAndTheFrameGoesOn) {
    struct Thrower : Component {
        void Update() override { throw std::runtime_error("boom"); }
    };
    // Created before "good", so the exception is thrown before the other object's Update is due.
    GameObject* a = engine.world.CreateObject("bad");
    a->AddComponent<Thrower>();
    Add(engine.world.CreateObject("good"), "good");
    LogCapture capture;
    engine.Frame(0.01);
    EXPECT_TRUE(capture.Contains("boom"));
    EXPECT_TRUE(capture.Contains("'bad'"));
    std::vector<std::string> seen = Take();
    EXPECT_NE(std::find(seen.begin(), seen.end(), "good.Update"), seen.end());
}

TEST_F(Lifecycle, TransformsComposeThroughTheHierarchy) {
    GameObject* parent = engine.world.CreateObject("p");
    GameObject* child = engine.world.CreateObject("c", parent);
    parent->transform.SetPosition({1, 2, 3});
    parent->transform.SetEulerAngles({0, 90, 0});
    child->transform.SetLocalPosition({0, 0, 1});
    // A turn of 90 degrees about Y takes the child's local +Z to +X, so (1, 2, 3) + (1, 0, 0) =
    // (2, 2, 3).
    Vec3 p = child->transform.GetPosition();
    EXPECT_NEAR(p.x, 2, 1e-5);
    EXPECT_NEAR(p.y, 2, 1e-5);
    EXPECT_NEAR(p.z, 3, 1e-5);
    EXPECT_NEAR(child->transform.GetEulerAngles().y, 90, 1e-3);
    // With true the child keeps its world position: x stays 2, although its local position was (0,
    // 0, 1).
    child->transform.SetParent(nullptr, true);
    EXPECT_NEAR(child->transform.GetPosition().x, 2, 1e-5);
    // Euler angles read back in [0, 360) in the Z, X, Y convention.
    for (Vec3 e : {Vec3(10, 20, 30), Vec3(350, 5, 270), Vec3(45, 180, 0)}) {
        Vec3 back = QuatToEuler(EulerToQuat(e));
        Quat a = EulerToQuat(e), b = EulerToQuat(back);
        // Different angles can describe one rotation, so quaternions are compared. q and -q are
        // the same rotation, hence the absolute value of the dot product.
        EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-5f) << e.x << "," << e.y << "," << e.z;
        EXPECT_GE(back.x, 0);
        EXPECT_LT(back.x, 360);
    }
}

}  // namespace
