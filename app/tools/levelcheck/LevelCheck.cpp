/*
 * Checks that a level scene is wired up well enough to play. LevelsList reads the level names out
 * of the first scene's JSON, and CheckLevel loads one named scene into the engine's world, then
 * walks it type by type. Each finding is added to the report as text through Inspector or
 * directly, and checking goes on after a finding, so one pass can report several. Only an unknown
 * scene or a failed load ends the check early.
 */
#include "app/tools/levelcheck/LevelCheck.h"

#include <map>
#include <sstream>

#include "engine/anim/Animator.h"
#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneIO.h"
#include "engine/physics/Collider.h"
#include "game/player/ColliderHandler.h"
#include "game/race/GoalLine.h"
#include "game/scoring/Coin.h"
#include "game/scoring/CoinTriggerCreator.h"
#include "game/scoring/CoinTriggerObject.h"
#include "game/scoring/FinalTargetGroup.h"
#include "game/scoring/TreasureChest.h"
#include "game/world/BreakableObject.h"
#include "game/world/MovingPlatform.h"
#include "game/world/Portal.h"
#include "game/world/StarCollection.h"
#include "game/world/TorqueTrigger.h"
#include "game/world/WinTrigger.h"

namespace levelcheck {

// Problems follow the summary, each after a semicolon, as in "a.json: FAIL (coins 3, stars 0);
// level: no ending ...".
std::string LevelReport::Line() const {
    std::string line = file + ": " + (Sound() ? "ok" : "FAIL") + " (" + contents + ")";
    for (const std::string& p : problems) line += "; " + p;
    return line;
}

// Works on the JSON alone, without loading the scene. `error` is written only on failure, and a
// `levels` array that is present but empty returns an empty list with `error` untouched.
std::vector<std::string> LevelsList(eng::Engine& engine, std::string& error) {
    const eng::SceneInfo* boot = engine.scenes.At(0);
    if (!boot) {
        error = "project.json: scenes: empty list";
        return {};
    }
    const nlohmann::json* scene = engine.assets.LoadJson(boot->file, &error);
    if (!scene) return {};
    // Searches just the entries of the top-level "objects" array; the first LevelManager that has
    // a "levels" key wins.
    for (const auto& object : scene->value("objects", nlohmann::json::array()))
        for (const auto& component : object.value("components", nlohmann::json::array()))
            if (component.value("type", "") == "LevelManager" && component.contains("levels"))
                return component["levels"].get<std::vector<std::string>>();
    error = boot->file + ": LevelManager.levels: not found";
    return {};
}

namespace {

// Holds a reference to the caller's report, which must outlive it.
class Inspector {
public:
    explicit Inspector(LevelReport& r) : report(r) {}

    // A relay must exist and have a collider to hear anything through.
    void Relay(const eng::Component& owner, const char* field, const ColliderHandler* relay) {
        // Returning here keeps the collider test below from going through a null relay.
        if (!relay) return Fail(owner, field, "not set");
        if (!relay->gameObject->GetComponent<eng::Collider>()) Fail(owner, field, "relay '" + relay->gameObject->Path() + "' has no collider");
    }
    // Builds lines such as "Portal 'World/Gate' field teleportLocation: not set", so the object
    // can be found by its path in the scene.
    void Fail(const eng::Component& owner, const std::string& field, const std::string& what) {
        report.problems.push_back(owner.GetTypeInfo().name + std::string(" '") + owner.gameObject->Path() + "' field " + field + ": " + what);
    }
    LevelReport& report;
};

// The `true` takes in inactive objects too, so parts that are switched off at load are still
// checked.
template <class T>
std::vector<T*> All(eng::World& world) {
    std::vector<T*> out;
    world.FindObjectsOfType<T>(out, true);
    return out;
}

}  // namespace

LevelReport CheckLevel(eng::Engine& engine, const std::string& sceneName) {
    LevelReport report;
    const eng::SceneInfo* info = engine.scenes.Find(sceneName);
    if (!info) {
        // The names come from the LevelManager's list, so an unknown one is blamed on that list
        // and not on a level file.
        report.file = "scenes/Boot.json";
        report.problems.push_back("LevelManager.levels: no scene named '" + sceneName + "' in project.json");
        return report;
    }
    // Set before the load, so that a failed load is also reported under the level's file.
    report.file = info->file;
    std::string error;
    if (!engine.scenes.LoadSceneNow(*info, &error)) {
        report.problems.push_back(error);
        return report;
    }
    eng::World& world = engine.world;
    Inspector check(report);
    // The map sorts by name, which keeps the summary's order stable. A kind gets an entry when
    // first counted, so kinds with none are left out, except stars, which are always written.
    std::map<std::string, int> counts;

    // Active ones only: the coin templates sleep under a hidden holder.
    std::vector<Coin*> coins;
    world.FindObjectsOfType<Coin>(coins);
    for (Coin* coin : coins)
        if (!coin->isRewardCoin) ++counts["coins"];
    for (MovingPlatform* p : All<MovingPlatform>(world)) {
        ++counts["platforms"];
        check.Relay(*p, "standingTrigger", p->standingTrigger.Get());
        if (!p->meshFilter) check.Fail(*p, "meshFilter", "not set");
        // The trigger list matters only when the platform waits for activation; otherwise it may
        // be empty.
        if (p->usesActivationTrigger) {
            if (p->activationTriggersList.empty()) check.Fail(*p, "activationTriggersList", "empty while usesActivationTrigger is set");
            for (auto& h : p->activationTriggersList) check.Relay(*p, "activationTriggersList", h.Get());
        }
        if (p->moveTime <= 0) check.Fail(*p, "moveTime", "must be above 0");
    }
    for (Portal* p : All<Portal>(world)) {
        ++counts["portals"];
        check.Relay(*p, "playerTriggerColliderHandler", p->playerTriggerColliderHandler.Get());
        if (!p->teleportLocation) check.Fail(*p, "teleportLocation", "not set");
    }
    for (BreakableObject* b : All<BreakableObject>(world)) {
        ++counts["breakables"];
        // The tests run from cause to effect, so one object gets at most one "fragments" problem:
        // no name, then a name that didn't load, then a copy without pieces. The collider test
        // stands apart and can add a second.
        if (b->fragments.empty()) check.Fail(*b, "fragments", "not set");
        else if (!b->shatteredCopy) check.Fail(*b, "fragments", "'" + b->fragments + "' does not load");
        else if (b->pieces.empty()) check.Fail(*b, "fragments", "'" + b->fragments + "' has no rigid pieces under a child named \"fragments\"");
        if (!b->gameObject->GetComponent<eng::Collider>()) check.Fail(*b, "collider", "the object has no collider to be hit through");
    }
    for (TorqueTrigger* t : All<TorqueTrigger>(world)) {
        ++counts["torque volumes"];
        const eng::Collider* c = t->gameObject->GetComponent<eng::Collider>();
        // A solid collider fails as well as a missing one.
        if (!c || !c->isTrigger) check.Fail(*t, "collider", "needs a trigger collider");
    }
    for (CoinTriggerObject* pad : All<CoinTriggerObject>(world)) {
        ++counts["coin pads"];
        check.Relay(*pad, "colliderHandler", pad->colliderHandler.Get());
        // Pads without a reward don't need the prefab, so the rest is skipped for them.
        if (!pad->hasReward) continue;
        std::string err;
        // An empty path is never loaded. It leaves `prefab` null, and so ends in the same "is no
        // CoinTriggerCreator prefab" problem as a file that fails to load.
        const nlohmann::json* prefab = pad->coinTriggerCreatorPrefab.empty() ? nullptr : engine.assets.LoadJson(pad->coinTriggerCreatorPrefab, &err);
        bool hasCreator = false;
        // Looks only at the components on the prefab's root.
        if (prefab)
            for (const auto& c : prefab->value("components", nlohmann::json::array())) hasCreator |= c.value("type", "") == "CoinTriggerCreator";
        if (!hasCreator) check.Fail(*pad, "coinTriggerCreatorPrefab", "'" + pad->coinTriggerCreatorPrefab + "' is no CoinTriggerCreator prefab");
    }
    for (TreasureChest* chest : All<TreasureChest>(world)) {
        ++counts["chests"];
        check.Relay(*chest, "playerTriggerColliderHandler", chest->playerTriggerColliderHandler.Get());
        const eng::Animator* animator = chest->chestAnimator.Get();
        if (!animator) check.Fail(*chest, "chestAnimator", "not set");
        else if (!animator->HasState("Open")) check.Fail(*chest, "chestAnimator", "has no state \"Open\"");
    }
    const int stars = static_cast<int>(All<StarTrigger>(world).size());
    counts["stars"] = stars;
    const std::vector<StarCollectionManager*> managers = All<StarCollectionManager>(world);
    // This problem belongs to the level as a whole, so it is written straight to the report,
    // without an owner object. A level with no stars needs no manager.
    if (stars > 0 && managers.empty())
        report.problems.push_back("StarTrigger: " + std::to_string(stars) + " stars but no StarCollectionManager to count them");
    for (StarCollectionManager* m : managers) {
        if (!m->starUI) check.Fail(*m, "starUI", "not set");
        if (!m->starsCount) check.Fail(*m, "starsCount", "not set");
        if (!m->starCollectionComplete) check.Fail(*m, "starCollectionComplete", "not set");
    }
    for (StarTrigger* s : All<StarTrigger>(world)) {
        const eng::Collider* c = s->gameObject->GetComponent<eng::Collider>();
        if (!c || !c->isTrigger) check.Fail(*s, "collider", "a star needs a trigger collider");
    }
    // One ending of any of the four kinds is enough, and inactive ones count, since an ending may
    // be switched on during play.
    const bool hasEnding = !All<FinalTargetGroup>(world).empty() || !All<TreasureChest>(world).empty() ||
                           !All<GoalLine>(world).empty() || !All<WinTrigger>(world).empty();
    if (!hasEnding) report.problems.push_back("level: no ending (no goal line, final target group, chest or win trigger)");

    std::ostringstream contents;
    bool first = true;
    // Counts of 3 coins and 2 portals with no stars come out as "coins 3, portals 2, stars 0".
    for (const auto& [what, n] : counts) {
        contents << (first ? "" : ", ") << what << " " << n;
        first = false;
    }
    report.contents = contents.str();
    return report;
}

}  // namespace levelcheck
