/*
 * Tests how scene and prefab JSON becomes live objects, how those objects are saved and copied,
 * and how settings and random numbers behave. The scene tests share a fixture with one engine each
 * and go through the scene manager or call BuildScene on inline JSON, then inspect the world, the
 * returned error and the Recorder journal. A refused build has to name its file and the offending
 * part and leave the world empty. The settings tests work on a temporary directory and reopen it
 * to see what reached the disk.
 */
#include <csignal>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "TestComponents.h"
#include "engine/core/SceneIO.h"

using namespace test;

namespace {

class Scenes : public ::testing::Test {
protected:
    // Runs after the engine member is constructed, so logging is quiet for the test body but not
    // for the engine's construction.
    void SetUp() override { Log::SetQuiet(true); }
    Engine engine{TestConfig()};
};

TEST_F(Scenes, ALoadReplacesEverythingButKeptAliveObjects) {
    ASSERT_TRUE(engine.scenes.LoadSceneNow(*engine.scenes.Find("First")));
    GameObject* keeper = engine.world.Find("Keeper");
    engine.world.DontDestroyOnLoad(keeper);
    // Held as a handle because A is destroyed by the next load: the handle then reads as false,
    // where a raw pointer would dangle. The raw keeper pointer stays usable because that object is
    // kept alive.
    Handle<GameObject> a = engine.world.Find("A");
    auto* ra = engine.world.Find("A")->GetComponent<Recorder>();
    EXPECT_EQ(ra->other.Get(), engine.world.Find("A/B")) << "references inside a scene file resolve by id";
    EXPECT_EQ(engine.world.Find("A")->layer, Layers::NameToLayer("Player"));

    ASSERT_TRUE(engine.scenes.LoadScene("Second"));
    // The requested load is carried out by the time this frame ends, so the new scene is checked
    // only after it.
    engine.Frame(0.01);
    EXPECT_EQ(engine.scenes.ActiveScene().name, "Second");
    EXPECT_EQ(engine.scenes.ActiveScene().buildIndex, 1);
    EXPECT_FALSE(a);
    EXPECT_EQ(engine.world.Find("Keeper"), keeper);
    EXPECT_NE(engine.world.Find("C"), nullptr);
    // An unknown scene name is turned down by the call itself, with no frame needed.
    EXPECT_FALSE(engine.scenes.LoadScene("Nowhere"));
}

TEST_F(Scenes, AHeldAsynchronousLoadWaitsAtNinetyPercent) {
    auto op = engine.scenes.LoadSceneAsync("Second");
    // Set before the first frame, so the load cannot activate before the hold is in place.
    op->allowSceneActivation = false;
    for (int i = 0; i < 10; ++i) engine.Frame(1.0 / 60);
    // Progress stops at 0.9 while activation is held, and none of the scene's objects can be found
    // yet. Releasing the hold finishes the load within a single frame, which moves progress to 1.
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_FALSE(op->isDone);
    EXPECT_EQ(engine.world.Find("C"), nullptr);
    op->allowSceneActivation = true;
    engine.Frame(1.0 / 60);
    EXPECT_TRUE(op->isDone);
    EXPECT_FLOAT_EQ(op->progress, 1.0f);
    EXPECT_NE(engine.world.Find("C"), nullptr);
}

TEST_F(Scenes, ABadFileIsReportedWithItsFileAndFieldAndLeavesNothing) {
    std::string error;
    EXPECT_FALSE(engine.scenes.LoadSceneNow(*engine.scenes.Find("Broken"), &error));
    EXPECT_NE(error.find("scenes/Broken.json"), std::string::npos) << error;
    // The misspelt key itself must appear in the message, so an author can search the file for it.
    EXPECT_NE(error.find("labl"), std::string::npos) << error;
    EXPECT_TRUE(engine.world.Objects().empty());

    // Pairs a scene that must be refused with a word its error must contain.
    struct Bad {
        const char* json;
        const char* mentions;
    };
    // In order: an unknown component type, a fraction for an integer field, a reference to an id
    // that no object has, an unknown object key, an unknown layer name and an unknown enum name.
    for (Bad b : {Bad{R"({"objects": [{"name": "x", "components": [{"type": "Nope"}]}]})", "Nope"},
                  Bad{R"({"objects": [{"name": "x", "components": [{"type": "Everything", "number": 1.5}]}]})", "number"},
                  Bad{R"({"objects": [{"name": "x", "components": [{"type": "Everything", "target": "#ghost"}]}]})", "ghost"},
                  Bad{R"({"objects": [{"name": "x", "colour": 1}]})", "colour"},
                  Bad{R"({"objects": [{"name": "x", "layer": "Sky"}]})", "layer"},
                  Bad{R"({"objects": [{"name": "x", "components": [{"type": "Everything", "mood": "Angry"}]}]})", "mood"}}) {
        BuildResult r = BuildScene(engine, nlohmann::json::parse(b.json), "inline.json");
        EXPECT_FALSE(r.ok) << b.json;
        EXPECT_NE(r.error.find(b.mentions), std::string::npos) << r.error;
        EXPECT_NE(r.error.find("inline.json"), std::string::npos) << r.error;
    }
    // Checked once after the loop, so an object left behind by any of the six builds would show
    // here.
    EXPECT_TRUE(engine.world.Objects().empty());
}

// Each build fails after components were made; the failure destroys them before the build's
// batch ends, and the batch must not wake what is gone (a use after free under AddressSanitizer).
TEST_F(Scenes, ABuildThatFailsAfterItsFirstComponentWakesNothingAndLeavesNothing) {
    // In order: a repeated id, a missing prefab, an override for something the prefab lacks, and a
    // number too large for its field. Each fault comes after a valid part, so components already
    // exist when the build gives up.
    for (const char* json : {
             R"({"objects": [{"id": "a", "components": [{"type": "Recorder", "label": "a"}]}, {"id": "a", "components": [{"type": "Recorder"}]}]})",
             R"({"objects": [{"components": [{"type": "Recorder", "label": "a"}, {"type": "Recorder"}]}, {"prefab": "prefabs/Missing.json"}]})",
             R"({"objects": [{"prefab": "prefabs/Pair.json"}, {"prefab": "prefabs/Pair.json", "overrides": {"Nope": {}}}]})",
             R"({"objects": [{"components": [{"type": "Recorder", "label": "a"}, {"type": "Everything", "number": 1e12}]}]})"}) {
        // The journal is static and outlives each build, so it is emptied here for the check below
        // to cover this build alone.
        Recorder::Journal().clear();
        BuildResult r = BuildScene(engine, nlohmann::json::parse(json), "inline.json");
        EXPECT_FALSE(r.ok) << json;
        EXPECT_TRUE(r.roots.empty()) << json;
        EXPECT_TRUE(engine.world.Objects().empty()) << json;
        EXPECT_TRUE(engine.world.AllComponents().empty()) << json;
        // Not even OnDestroy may be recorded: a component that never woke gets no hook when it is
        // removed.
        EXPECT_TRUE(Recorder::Journal().empty()) << json << ": " << testing::PrintToString(Recorder::Journal());
    }
    // A prefab that fails under a live object leaves that object as it was.
    BuildResult r = BuildScene(engine, nlohmann::json::parse(R"({"objects": [{"prefab": "prefabs/Pair.json"}]})"), "inline.json");
    ASSERT_TRUE(r.ok) << r.error;
    // Taken before the failed call, so a half-built child left under the parent would change the
    // count.
    int children = r.roots.front()->transform.ChildCount();
    EXPECT_EQ(InstantiatePrefab(engine, "prefabs/Missing.json", r.roots.front()), nullptr);
    EXPECT_EQ(r.roots.front()->transform.ChildCount(), children);
}

// Numbers a field cannot hold are refused, naming the file and the field, never wrapped,
// turned infinite or into a NaN rotation.
TEST_F(Scenes, ValuesOutsideTheirFieldsRangeAreRefusedWithFileAndField) {
    struct Bad {
        const char* json;
        const char* mentions;
    };
    // Several values are picked because cutting them to 32 bits would give a valid number:
    // 4294967298 is 2^32 + 2 and would become 2, 4294967299 would become 3, which is Happy, and
    // the layer 4294967296 would become 0. Mood 2 fits the integer but names no value. 1e39 is
    // above the float maximum of about 3.4e38, and an all-zero rotation has no length to normalize
    // by.
    for (Bad b : {Bad{R"({"objects": [{"components": [{"type": "Everything", "number": 3000000000}]}]})", "number"},
                  Bad{R"({"objects": [{"components": [{"type": "Everything", "number": 4294967298}]}]})", "number"},
                  Bad{R"({"objects": [{"components": [{"type": "Everything", "number": -9223372036854775807}]}]})", "number"},
                  Bad{R"({"objects": [{"components": [{"type": "Everything", "ratio": 1e39}]}]})", "ratio"},
                  Bad{R"({"objects": [{"components": [{"type": "Everything", "v3": [0, -1e39, 0]}]}]})", "v3"},
                  Bad{R"({"objects": [{"components": [{"type": "Everything", "rotation": [0, 0, 0, 0]}]}]})", "rotation"},
                  Bad{R"({"objects": [{"components": [{"type": "Everything", "mood": 2}]}]})", "mood"},
                  Bad{R"({"objects": [{"components": [{"type": "Everything", "mood": 4294967299}]}]})", "mood"},
                  Bad{R"({"objects": [{"components": [{"type": "Everything", "tint": "#-FFFFF"}]}]})", "tint"},
                  Bad{R"({"objects": [{"name": "x", "position": [1e39, 0, 0]}]})", "position"},
                  Bad{R"({"objects": [{"name": "x", "rotation": [0, 0, 0, 0]}]})", "rotation"},
                  Bad{R"({"objects": [{"name": "x", "layer": 4294967296}]})", "layer"},
                  Bad{R"({"objects": [{"id": "k", "components": [{"type": "Recorder"}]},
                                      {"components": [{"type": "Everything", "recorder": "#k/99999999999999999999"}]}]})", "recorder"}}) {
        BuildResult r = BuildScene(engine, nlohmann::json::parse(b.json), "inline.json");
        EXPECT_FALSE(r.ok) << b.json;
        EXPECT_NE(r.error.find(b.mentions), std::string::npos) << r.error;
        // Searching backwards from position 0 can only match at the start, so the message must
        // begin with the file name.
        EXPECT_EQ(r.error.rfind("inline.json", 0), 0u) << r.error;
    }
    EXPECT_TRUE(engine.world.Objects().empty());

    // The ends of each range still load as written.
    BuildResult r = BuildScene(engine, nlohmann::json::parse(R"({"objects": [{"layer": 0, "rotation": [0, 0, 0, 1e-30], "components": [{"type": "Everything",
        "number": -2147483648, "mood": 3, "ratio": 3.4e38, "big": 18446744073709551615, "rotation": [0, 0, 0, 2]}]}]})"), "inline.json");
    ASSERT_TRUE(r.ok) << r.error;
    auto* e = r.roots.front()->GetComponent<Everything>();
    // Written as a subtraction because 2147483648 does not fit an int, so negating that literal
    // would not be an int expression.
    EXPECT_EQ(e->number, -2147483647 - 1);
    EXPECT_EQ(e->mood, Mood::Happy);
    // This is 2^64 - 1, the largest unsigned 64-bit integer; a path through a signed integer or a
    // double would change it.
    EXPECT_EQ(e->big, mpz_class("18446744073709551615"));
    EXPECT_FLOAT_EQ(e->rotation.w, 1.0f);
    EXPECT_FLOAT_EQ(r.roots.front()->transform.GetLocalRotation().w, 1.0f);
}

TEST_F(Scenes, PrefabInstancesTakeOverridesAndResolveTheirOwnIds) {
    BuildResult r = BuildScene(engine, *engine.assets.LoadJson("scenes/WithPrefab.json", nullptr), "scenes/WithPrefab.json");
    ASSERT_TRUE(r.ok) << r.error;
    GameObject* pair = engine.world.Find("PairA");
    ASSERT_NE(pair, nullptr);
    auto* e = pair->GetComponent<Everything>();
    EXPECT_EQ(e->number, 9);
    // The target must be the Kid below this very instance, while the first entry of targets
    // reaches an object in the surrounding scene.
    EXPECT_EQ(e->target.Get(), pair->FindChild("Kid"));
    EXPECT_EQ(e->recorder->label, "renamed");
    ASSERT_EQ(e->targets.size(), 2u);
    EXPECT_EQ(e->targets[0].Get(), engine.world.Find("Outside"));
    EXPECT_FALSE(e->targets[1]);
    EXPECT_FLOAT_EQ(pair->transform.GetPosition().x, 1);
}

TEST_F(Scenes, TheFileAroundAPrefabInstanceNamesItsObjectsByInstanceAndInnerId) {
    // Both instances contain the same inner ids, so the outer file puts the instance id first:
    // #pairB.kid is an object, #pairA.kid:Recorder a component on it. An instance id alone means
    // the instance's root, as #pairB shows.
    const auto scene = nlohmann::json::parse(R"({"objects": [
      {"id": "pairA", "prefab": "prefabs/Pair.json", "name": "PairA"},
      {"id": "pairB", "prefab": "prefabs/Pair.json", "name": "PairB"},
      {"name": "Wiring", "components": [{"type": "Everything", "target": "#pairB.kid", "recorder": "#pairA.kid:Recorder",
                                         "targets": ["#pairA.root", "#pairB"]}]}]})");
    BuildResult r = BuildScene(engine, scene, "scenes/Inline.json");
    ASSERT_TRUE(r.ok) << r.error;
    GameObject* a = engine.world.Find("PairA");
    GameObject* b = engine.world.Find("PairB");
    auto* wiring = engine.world.Find("Wiring")->GetComponent<Everything>();
    EXPECT_EQ(wiring->target.Get(), b->FindChild("Kid"));
    EXPECT_EQ(wiring->recorder.Get(), a->FindChild("Kid")->GetComponent<Recorder>());
    ASSERT_EQ(wiring->targets.size(), 2u);
    EXPECT_EQ(wiring->targets[0].Get(), a);
    EXPECT_EQ(wiring->targets[1].Get(), b);
    // References written inside the prefab must not be caught by the outer file's ids or by the
    // other instance.
    EXPECT_EQ(a->GetComponent<Everything>()->target.Get(), a->FindChild("Kid")) << "each instance still resolves its own ids";

    const auto bad = nlohmann::json::parse(R"({"objects": [
      {"id": "pairA", "prefab": "prefabs/Pair.json"},
      {"name": "Wiring", "components": [{"type": "Everything", "target": "#pairA.nothing"}]}]})");
    BuildResult failed = BuildScene(engine, bad, "scenes/Bad.json");
    EXPECT_FALSE(failed.ok);
    EXPECT_NE(failed.error.find("scenes/Bad.json"), std::string::npos) << failed.error;
    // The error repeats the whole reference, instance part included, so the failing one can be
    // told from others.
    EXPECT_NE(failed.error.find("pairA.nothing"), std::string::npos) << failed.error;
}

TEST_F(Scenes, APrefabInstanceDropsNamedComponentsBeforeAnyOfThemRuns) {
    // Clears what earlier tests recorded, since the scan below would otherwise trip over their
    // OnDestroy lines.
    Recorder::Journal().clear();
    // The entry is child name, colon, component type. It uses the object name Kid, unlike
    // references, which use the id kid.
    const auto scene = nlohmann::json::parse(R"({"objects": [
      {"id": "pair", "prefab": "prefabs/Pair.json", "name": "PairA", "removeComponents": ["Kid:Recorder"]},
      {"prefab": "prefabs/Pair.json", "name": "PairB"}]})");
    BuildResult r = BuildScene(engine, scene, "scenes/Inline.json");
    ASSERT_TRUE(r.ok) << r.error;
    GameObject* a = engine.world.Find("PairA");
    EXPECT_EQ(a->FindChild("Kid")->GetComponent<Recorder>(), nullptr);
    EXPECT_FALSE(a->GetComponent<Everything>()->recorder) << "a reference to the dropped component reads as none";
    // The second instance keeps its Recorder, so a removal must not alter the prefab that both are
    // built from.
    EXPECT_NE(engine.world.Find("PairB")->FindChild("Kid")->GetComponent<Recorder>(), nullptr);
    // The dropped Recorder must go before it wakes, so its removal leaves no OnDestroy line.
    for (const std::string& line : Recorder::Journal()) EXPECT_EQ(line.find("OnDestroy"), std::string::npos) << line;

    // Removes and adds the same type on the same child; finding the label "swapped" shows that the
    // new component took the place of the prefab's own.
    const auto added = nlohmann::json::parse(R"({"objects": [{"id": "outside", "name": "Outside"},
      {"id": "p", "prefab": "prefabs/Pair.json", "name": "PairC", "removeComponents": ["Kid:Recorder"],
       "addComponents": {"Kid": [{"type": "Recorder", "label": "swapped", "other": "#outside"}]}}]})");
    BuildResult swapped = BuildScene(engine, added, "scenes/Swapped.json");
    ASSERT_TRUE(swapped.ok) << swapped.error;
    auto* replaced = engine.world.Find("PairC")->FindChild("Kid")->GetComponent<Recorder>();
    ASSERT_NE(replaced, nullptr);
    EXPECT_EQ(replaced->label, "swapped");
    EXPECT_EQ(replaced->other.Get(), engine.world.Find("Outside")) << "an added component reaches the file around the instance";
    // The component list is empty, yet the build must still fail because the child it names does
    // not exist.
    const auto noKid = nlohmann::json::parse(R"({"objects": [{"prefab": "prefabs/Pair.json", "addComponents": {"Nobody": []}}]})");
    BuildResult noTarget = BuildScene(engine, noKid, "scenes/Bad.json");
    EXPECT_FALSE(noTarget.ok);
    EXPECT_NE(noTarget.error.find("Nobody"), std::string::npos) << noTarget.error;

    // In order: a component type that Kid does not have, a child that does not exist, and a plain
    // string where a list is required.
    for (const char* bad : {R"(["Kid:Nothing"])", R"(["Nobody:Recorder"])", R"("Recorder")"}) {
        const auto j = nlohmann::json::parse(std::string(R"({"objects": [{"prefab": "prefabs/Pair.json", "removeComponents": )") + bad + "}]}");
        BuildResult failed = BuildScene(engine, j, "scenes/Bad.json");
        EXPECT_FALSE(failed.ok) << bad;
        EXPECT_NE(failed.error.find("removeComponents"), std::string::npos) << failed.error;
    }
}

TEST_F(Scenes, ReflectionRoundTripsEveryFieldKindThroughJson) {
    GameObject* go = engine.world.CreateObject("all");
    auto* e = go->AddComponent<Everything>();
    e->flag = true;
    e->number = -42;
    e->ratio = 0.25f;
    e->precise = 1e-12;
    // Has a non-ASCII letter and quotation marks, so both encoding and escaping are put through
    // the round trip.
    e->text = "héllo \"quoted\"";
    e->mood = Mood::Happy;
    e->v2 = {1, 2};
    e->v3 = {3, 4, 5};
    e->v4 = {6, 7, 8, 9};
    e->rotation = EulerToQuat({10, 20, 30});
    e->tint = {0.1f, 0.2f, 0.3f, 0.4f};
    // Sixty digits, far more than any built-in integer or double can hold exactly, which is why
    // the value is saved as a string.
    e->big = mpz_class("123456789012345678901234567890123456789012345678901234567890");
    e->inner.count = 3;
    e->inner.weights = {0.5f, 1.5f};
    // Two records with different counts, so a loader that filled each entry from the same data
    // would be noticed.
    e->inners = {Inner{}, Inner{}};
    e->inners[1].count = 8;
    nlohmann::json j = nlohmann::json::object();
    SaveContext sc;
    SaveFields(TypeOf<Everything>(), e, j, sc);
    EXPECT_EQ(j["mood"], "Happy");
    EXPECT_EQ(j["big"], e->big.get_str());

    Everything copy;
    LoadContext lc;
    lc.file = "memory";
    ASSERT_TRUE(LoadFields(TypeOf<Everything>(), &copy, j, lc)) << lc.error;
    nlohmann::json again = nlohmann::json::object();
    SaveFields(TypeOf<Everything>(), &copy, again, sc);
    // Comparing the two saved forms covers each registered field at once. The object handles were
    // left unset, so for them only the empty case is covered here.
    EXPECT_EQ(j, again);
    EXPECT_EQ(copy.big, e->big);
    EXPECT_EQ(copy.inners[1].count, 8);
    EXPECT_EQ(copy.text, e->text);
}

TEST_F(Scenes, CopiesRemapReferencesInsideTheCopyAndKeepOutsideOnes) {
    GameObject* outside = engine.world.CreateObject("outside");
    GameObject* root = engine.world.CreateObject("root");
    GameObject* kid = engine.world.CreateObject("kid", root);
    auto* rec = kid->AddComponent<Recorder>();
    rec->label = "kid";
    auto* e = root->AddComponent<Everything>();
    e->target = kid;
    e->recorder = rec;
    // One reference leaves the copied tree and one points at its root, so the copy must keep the
    // first and redirect the second to itself.
    e->targets = {outside, root};
    root->transform.SetPosition({5, 0, 0});

    GameObject* copy = CloneObject(engine, root);
    ASSERT_NE(copy, nullptr);
    auto* ce = copy->GetComponent<Everything>();
    GameObject* copyKid = copy->FindChild("kid");
    ASSERT_NE(copyKid, nullptr);
    EXPECT_NE(copyKid, kid);
    // Were the reference merely copied, it would still point at the original kid.
    EXPECT_EQ(ce->target.Get(), copyKid);
    EXPECT_EQ(ce->recorder.Get(), copyKid->GetComponent<Recorder>());
    EXPECT_EQ(ce->targets[0].Get(), outside);
    EXPECT_EQ(ce->targets[1].Get(), copy);
    EXPECT_FLOAT_EQ(copy->transform.GetPosition().x, 5);
    EXPECT_EQ(copyKid->GetComponent<Recorder>()->label, "kid");
}

TEST(SavedSettings, AValueSurvivesAProcessKilledRightAfterItsFrame) {
    // The process id keeps runs at the same time apart, and the removal below clears anything left
    // by an earlier process with the same id.
    std::string dir = (std::filesystem::temp_directory_path() / ("prefs-kill-" + std::to_string(getpid()))).string();
    std::filesystem::remove_all(dir);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child builds its own engine after the fork, so the parent never shares its files or
    // state.
    if (child == 0) {
        Engine e(TestConfig(dir));
        e.prefs.SetInt("coins", 42);
        e.prefs.SetString("name", "ragdoll");
        e.prefs.SetFloat("volume", 0.5f);
        e.Frame(1.0 / 60);
        // SIGKILL cannot be caught, so no destructor or exit handler runs, and only what the frame
        // already wrote can survive.
        raise(SIGKILL);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // Confirms that the child died from a signal; a normal exit could have saved the values on the
    // way out.
    ASSERT_TRUE(WIFSIGNALED(status));
    Prefs p;
    ASSERT_TRUE(p.OpenReadOnly(dir));
    EXPECT_EQ(p.GetInt("coins"), 42);
    EXPECT_EQ(p.GetString("name"), "ragdoll");
    EXPECT_FLOAT_EQ(p.GetFloat("volume"), 0.5f);
    // The key exists but holds a float, so the integer getter returns the default passed to it.
    EXPECT_EQ(p.GetInt("volume", -1), -1) << "a float is not read as an integer";
    std::filesystem::remove_all(dir);
}

TEST(SavedSettings, DeleteOneAndDeleteAllReachTheDisk) {
    std::string dir = (std::filesystem::temp_directory_path() / ("prefs-del-" + std::to_string(getpid()))).string();
    std::filesystem::remove_all(dir);
    {
        // The inner scope destroys this Prefs before the next one opens the same directory, so
        // later reads come from disk.
        Prefs p;
        ASSERT_TRUE(p.Open(dir));
        EXPECT_FALSE(std::filesystem::exists(dir)) << "nothing is written before a value is";
        p.SetInt("a", 1);
        p.SetInt("b", 2);
        // Commits both keys first, so the deletion that follows has to remove a value already
        // stored.
        p.Commit();
        p.DeleteKey("a");
        p.Commit();
    }
    {
        Prefs p;
        ASSERT_TRUE(p.Open(dir));
        EXPECT_FALSE(p.HasKey("a"));
        EXPECT_EQ(p.GetInt("b"), 2);
        p.DeleteAll();
        // Set after DeleteAll but in the same commit, so the order must be kept: the old keys go
        // and c stays.
        p.SetInt("c", 3);
        p.Commit();
    }
    Prefs p;
    ASSERT_TRUE(p.Open(dir));
    // Compares the whole content, so a leftover b would fail the test as surely as a missing c.
    EXPECT_EQ(p.ToJson(), nlohmann::json({{"c", 3}}));
    std::filesystem::remove_all(dir);
}

TEST(RandomSource, SameSeedSameSequence) {
    Random a(7), b(7), c(8);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        float x = a.Value();
        EXPECT_EQ(x, b.Value());
        EXPECT_GE(x, 0.0f);
        EXPECT_LT(x, 1.0f);
        // One differing draw in the hundred is enough, since two different seeds may still agree
        // now and then.
        differs = differs || x != c.Value();
        int r = a.Range(3, 6);
        // The result is dropped, but the call keeps b in step with a; without it the next
        // comparison of values would be out of line.
        b.Range(3, 6);
        EXPECT_GE(r, 3);
        // The upper bound is excluded, so Range(3, 6) gives 3, 4 or 5.
        EXPECT_LT(r, 6);
    }
    EXPECT_TRUE(differs);
}

}  // namespace
