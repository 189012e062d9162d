// Small components the core tests build worlds from.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace test {

using namespace eng;

// Built from this header's path at compile time, so the assets folder must still lie beside the
// header when the tests run.
inline std::string TestAssets() { return (std::filesystem::path(__FILE__).parent_path() / "assets").string(); }

// Writes every hook it receives into a shared journal as "label.Hook".
class Recorder : public Component {
    ENG_COMPONENT(Recorder, Component)
public:
    std::string label;
    // Not registered in Reflect, so a scene file cannot set it and a test has to do so in code.
    bool destroyOtherInUpdate = false;
    Handle<GameObject> other;
    // Made on first use and shared by all recorders in the process. It is not emptied between
    // tests, so a test that reads it clears it first.
    static std::vector<std::string>& Journal() {
        static std::vector<std::string> j;
        return j;
    }
    void Note(const char* hook) { Journal().push_back(label + "." + hook); }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void OnDisable() override { Note("OnDisable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        Note("Update");
        // The handle is tested first because it reads as false once its object is gone, so later
        // updates do not try to destroy it again.
        if (destroyOtherInUpdate && other) gameObject->GetWorld().Destroy(other.Get());
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void Ping() { Note("Ping"); }
    // These strings are the keys that scene files use, so renaming one also means changing the
    // JSON that mentions it.
    static void Reflect(TypeBuilder<Recorder>& t) {
        t.Field("label", &Recorder::label).Field("other", &Recorder::other).Method("Ping", &Recorder::Ping);
    }
};

class StepCounter : public Component {
    ENG_COMPONENT(StepCounter, Component)
public:
    int steps = 0;
    void FixedUpdate() override { ++steps; }
};

// The gap between 0 and 3 is deliberate test data: 1 and 2 are integers that name no mood and must
// be refused.
enum class Mood { Calm, Happy = 3 };

struct Inner {
    ENG_RECORD(Inner)
    int count = 0;
    std::vector<float> weights;
    static void Reflect(TypeBuilder<Inner>& t) { t.Field("count", &Inner::count).Field("weights", &Inner::weights); }
};

}  // namespace test

// Repeats the numbers of the enum, so both must change together. The names are what is written to
// JSON, where Happy is saved as text and not as 3.
ENG_ENUM(test::Mood, {{"Calm", 0}, {"Happy", 3}})

namespace test {

// One field of every kind reflection supports.
class Everything : public Component {
    ENG_COMPONENT(Everything, Component)
public:
    bool flag = false;
    int number = 0;
    float ratio = 0;
    double precise = 0;
    std::string text;
    Mood mood = Mood::Calm;
    Vec2 v2{0};
    Vec3 v3{0};
    Vec4 v4{0};
    Quat rotation{1, 0, 0, 0};
    Color tint;
    mpz_class big;
    Handle<GameObject> target;
    Handle<Recorder> recorder;
    std::vector<Handle<GameObject>> targets;
    Inner inner;
    std::vector<Inner> inners;
    // A field takes part in saving and loading only once it is listed here, so a new member needs
    // its own entry.
    static void Reflect(TypeBuilder<Everything>& t) {
        t.Field("flag", &Everything::flag)
            .Field("number", &Everything::number)
            .Field("ratio", &Everything::ratio)
            .Field("precise", &Everything::precise)
            .Field("text", &Everything::text)
            .Field("mood", &Everything::mood)
            .Field("v2", &Everything::v2)
            .Field("v3", &Everything::v3)
            .Field("v4", &Everything::v4)
            .Field("rotation", &Everything::rotation)
            .Field("tint", &Everything::tint)
            .Field("big", &Everything::big)
            .Field("target", &Everything::target)
            .Field("recorder", &Everything::recorder)
            .Field("targets", &Everything::targets)
            .Field("inner", &Everything::inner)
            .Field("inners", &Everything::inners);
    }
};

// Runs again for each configuration built, so one process registers the same types many times.
inline void RegisterTestTypes() {
    RegisterType<Recorder>();
    RegisterType<StepCounter>();
    RegisterType<Everything>();
}

// Registers the types while the configuration is being made. As it is passed to the engine's
// constructor, the types are known before the engine exists and before any scene names them.
inline EngineConfig TestConfig(std::string dataDir = {}) {
    EngineConfig c;
    c.assetDir = TestAssets();
    c.dataDir = std::move(dataDir);
    RegisterTestTypes();
    return c;
}

}  // namespace test
