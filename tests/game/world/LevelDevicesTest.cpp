// Level devices on small scenes: platforms, portals, breakables, stars and the win trigger.
#include <gtest/gtest.h>

#include "EndOfLevelKit.h"
#include "engine/physics/Collider.h"
#include "game/world/BreakableObject.h"
#include "game/world/MovingPlatform.h"
#include "game/world/Portal.h"
#include "game/world/PortalsABTestAssets.h"
#include "game/world/StarCollection.h"
#include "game/world/TorqueTrigger.h"
#include "game/world/WinTrigger.h"

namespace {

// A body part on the Player layer, tagged "Player", with a box collider.
eng::Collider& Part(kit::EndOfLevel& level, const std::string& name, eng::Vec3 at) {
    // No Rigidbody is added, so a part stays where the test puts it. Tests move it through its
    // transform or pass its collider straight to a handler.
    eng::GameObject* go = level.world.CreateObject(name);
    go->tag = "Player";
    go->layer = eng::Layers::NameToLayer("Player");
    go->transform.SetPosition(at);
    return *go->AddComponent<eng::BoxCollider>();
}

// A platform that moves 4 units along z in 2 seconds, at an even 2 units per second, with pauses
// of 1 second. The fields are set after AddComponent but before the first frame, so a test can
// still change them once the scene is built.
struct PlatformScene {
    explicit PlatformScene(kit::EndOfLevel& level, bool teleports) : level(level) {
        eng::GameObject* go = level.world.CreateObject("Platform");
        go->transform.SetPosition({0, 0, 0});
        go->transform.SetLocalScale({2, 0.3f, 2});
        eng::GameObject* standing = level.world.CreateObject("Standing", go);
        // A trigger reports parts without pushing them, so the standing area does not act as a
        // second solid surface.
        standing->AddComponent<eng::BoxCollider>()->isTrigger = true;
        platform = go->AddComponent<MovingPlatform>();
        platform->waitTime = 1;
        platform->moveTime = 2;
        platform->teleports = teleports;
        platform->easeMode = eng::Ease::Linear;
        platform->endPoint = {0, 0, 4};
        platform->meshFilter = go->AddComponent<eng::MeshRenderer>();
        platform->standingTrigger = standing->AddComponent<ColliderHandler>();
    }
    float Z() const { return platform->transform().GetPosition().z; }
    // Runs frames until `seconds` of game time have passed since the scene started.
    void RunTo(double seconds) {
        while (level.engine->time.time < seconds) level.Frames(1);
    }
    kit::EndOfLevel& level;
    MovingPlatform* platform = nullptr;
};

// With a wait of 1 and a move of 2, the platform leaves at 1, arrives at 3, leaves the end at 4,
// is back at 6 and leaves again at 7. The two departures are thus 6 seconds apart, and a run of 14
// seconds has room for both.
TEST(MovingPlatform, AShuttleGoesThereAndBackInSixSecondsAfterItsFirstMove) {
    kit::EndOfLevel level;
    PlatformScene scene(level, false);
    // Departures from the start: the first move after waitTime, the next one moveTime + wait +
    // moveTime + wait later.
    std::vector<double> departures;
    float last = 0;
    for (int frame = 0; frame < 60 * 14; ++frame) {
        level.Frames(1);
        const float z = scene.Z();
        // Counts a departure in the frame where z leaves exactly 0. This needs the platform to
        // come back to exactly 0; a small offset left over from the return would hide the next
        // departure.
        if (last == 0 && z > 0) departures.push_back(level.engine->time.time);
        last = z;
        if (frame == 60 * 4) EXPECT_NEAR(z, 4.0f, 1e-3f) << "paused at the end point";
    }
    ASSERT_GE(departures.size(), 2u);
    EXPECT_NEAR(departures[0], 1.0, 0.05);
    EXPECT_NEAR(departures[1] - departures[0], 6.0, 0.05);
}

TEST(MovingPlatform, ATeleportingPlatformWaitsUntilItsStartAreaIsFree) {
    kit::EndOfLevel level;
    PlatformScene scene(level, true);
    eng::Collider& foot = Part(level, "LeftFoot", {0.5f, 0.4f, 0});  // inside the start area
    // RunTo takes the engine's total time, not a duration. The platform arrives at 3 and its pause
    // ends at 4, so by 8 it has been held up by the foot for about 4 seconds.
    scene.RunTo(8);
    EXPECT_NEAR(scene.Z(), 4.0f, 1e-3f) << "stays at the end point while a part holds the start";
    EXPECT_TRUE(scene.platform->tryingToTeleport);
    // The platform is 2 deep and centred at z = 0, so z = -3 takes the foot well clear of the
    // start area.
    foot.gameObject->transform.SetPosition({0, 0.4f, -3});
    // A fifth of a second is enough to notice the free area and jump back, but shorter than the 1
    // second pause, so the platform is still found at z = 0.
    scene.RunTo(8.2);
    EXPECT_FALSE(scene.platform->tryingToTeleport);
    EXPECT_NEAR(scene.Z(), 0.0f, 1e-3f);
    EXPECT_FALSE(scene.platform->returning) << "it moves to the end point again";
    // Even if the pause began as late as 8.2, the platform would leave at 9.2 and cover about 2.6
    // units by 10.5, well over the 0.5 asked for.
    scene.RunTo(10.5);
    EXPECT_GT(scene.Z(), 0.5f);
}

TEST(MovingPlatform, ReleasesThePlayerOnlyWhenTheLastPartHasLeft) {
    kit::EndOfLevel level;
    PlatformScene scene(level, false);
    // Both feet hang far above the platform, so no real contact adds to the calls made below and
    // the counts depend on those calls alone.
    eng::Collider& a = Part(level, "LeftFoot", {0, 5, 0});
    eng::Collider& b = Part(level, "RightFoot", {0, 5, 0});
    eng::Collider& floor = *level.world.CreateObject("Floor")->AddComponent<eng::BoxCollider>();
    level.Frames(1);
    MovingPlatform& p = *scene.platform;
    p.OnStandingTriggerEnter(floor);  // not the player's layer
    EXPECT_FALSE(p.playerIsOnPlatform);
    p.OnStandingTriggerEnter(a);
    p.OnStandingTriggerEnter(b);
    p.OnStandingTriggerEnter(a);  // already inside: counted once
    EXPECT_TRUE(p.playerIsOnPlatform);
    EXPECT_EQ(p.playerPartsTriggeredByStandingTrigger.size(), 2u);
    // One foot is still inside, so the player must stay on the platform. Releasing at the first
    // exit would drop a player who merely lifts a foot.
    p.OnStandingTriggerExit(a);
    EXPECT_TRUE(p.playerIsOnPlatform);
    p.OnStandingTriggerExit(b);
    EXPECT_FALSE(p.playerIsOnPlatform);
    // Six handler calls leave two events, one when the first part enters and one when the last
    // part leaves. The repeated entry, the second foot and the floor add none.
    EXPECT_EQ(level.Count("platform_carry"), 2);
}

TEST(MovingPlatform, CarriesTheBodyByTheDistanceItMoved) {
    kit::EndOfLevel level;
    QX_Controller& controller = level.Controller({0, 0.5f, 0});
    controller.bodyMain->isKinematic = true;  // only the carry moves it
    PlatformScene scene(level, false);
    level.Frames(1);
    // Calls the handler directly, before the platform's first departure at 1 second, so the body
    // is carried from the very start of the move.
    scene.platform->OnStandingTriggerEnter(*controller.bodyMain->gameObject->GetComponent<eng::Collider>());
    scene.RunTo(2.0);
    const float platformMoved = scene.Z();
    EXPECT_GT(platformMoved, 0.5f);
    // The body started at z = 0, as the platform did, so their z values can be compared directly.
    // At 2 units per second a frame of 1/60 second moves the platform about 0.033, so a body
    // lagging one frame behind would already miss the 0.02 tolerance.
    EXPECT_NEAR(controller.bodyMain->transform().GetPosition().z, platformMoved, 0.02f);
}

TEST(MovingPlatform, AnActivatedPlatformWaitsForThePlayerInItsVolume) {
    kit::EndOfLevel level;
    PlatformScene scene(level, false);
    eng::GameObject* volume = level.world.CreateObject("Activation");
    volume->AddComponent<eng::BoxCollider>()->isTrigger = true;
    scene.platform->usesActivationTrigger = true;
    scene.platform->activationTriggersList = {volume->AddComponent<ColliderHandler>()};
    // Without the activation trigger the platform would have reached its end point at 3 seconds,
    // so z = 0 here shows that it is really waiting.
    scene.RunTo(3);
    EXPECT_FLOAT_EQ(scene.Z(), 0.0f);
    // Placed far from the volume, so that the platform is activated by the direct call below and
    // not by an overlap.
    eng::Collider& foot = Part(level, "LeftFoot", {0, 9, 9});
    scene.platform->OnActivationTriggerEnter(foot);
    EXPECT_TRUE(scene.platform->activated);
    // Leaves 1.5 seconds after activation, which covers the 1 second waitTime and still leaves
    // time for a visible move.
    scene.RunTo(4.5);
    EXPECT_GT(scene.Z(), 0.0f);
}

// A portal at z = 2 with its exit at z = 12, and a controller reduced to what the portal acts on:
// the main body, a skin object to hide and a list of colliders to switch off. The player starts at
// z = 0, away from both, so a position at either end shows what the portal has done.
struct PortalScene {
    explicit PortalScene(kit::EndOfLevel& level) : controller(level.Controller({0, 1, 0})) {
        controller.bodyMain->isKinematic = true;  // no ragdoll to freeze here: keep it still
        skin = level.world.CreateObject("Skin");
        controller.skinMeshesParent = skin;
        // The portal test expects this collider to be off while the body is travelling and on
        // again afterwards, so it has to be in the controller's list.
        controller.collidersList = {controller.bodyMain->gameObject->GetComponent<eng::Collider>()};
        eng::GameObject* go = level.world.CreateObject("Portal");
        go->transform.SetPosition({0, 1, 2});
        eng::GameObject* volume = level.world.CreateObject("Volume", go);
        volume->AddComponent<eng::BoxCollider>()->isTrigger = true;
        exit = level.world.CreateObject("Exit");
        exit->transform.SetPosition({0, 3, 12});
        auto* relay = volume->AddComponent<ColliderHandler>();
        portal = go->AddComponent<Portal>();
        portal->playerTriggerColliderHandler = relay;
        portal->teleportLocation = exit;
        portal->Awake();  // the relay was set after the portal woke
    }
    QX_Controller& controller;
    eng::GameObject* skin = nullptr;
    eng::GameObject* exit = nullptr;
    Portal* portal = nullptr;
};

TEST(Portal, TheBodyVanishesMovesAndAppearsOnceEvenWhenEnteredTwice) {
    kit::EndOfLevel level;
    PortalScene scene(level);
    eng::Collider& body = *scene.controller.bodyMain->gameObject->GetComponent<eng::Collider>();
    level.Frames(1);
    // Uses the function on the relay, not a method of the portal, so the test also covers the
    // hookup made in Awake.
    scene.portal->playerTriggerColliderHandler->onTriggerEnterFunction(body);
    EXPECT_TRUE(scene.portal->playerIsTeleporting);
    EXPECT_FALSE(scene.skin->ActiveSelf());
    EXPECT_FALSE(body.IsEnabled());
    // Long enough for the pinning to show, but before the move: the body is at the portal's own
    // position, no longer at z = 0 where it started.
    level.Frames(6);
    EXPECT_NEAR(glm::length(scene.controller.bodyMain->transform().GetPosition() - eng::Vec3(0, 1, 2)), 0, 1e-4f)
        << "pinned at the portal before the move";
    scene.portal->playerTriggerColliderHandler->onTriggerEnterFunction(body);  // ignored
    level.Frames(40);
    EXPECT_FALSE(scene.portal->playerIsTeleporting);
    EXPECT_TRUE(scene.skin->ActiveSelf());
    EXPECT_TRUE(body.IsEnabled());
    EXPECT_NEAR(glm::length(scene.controller.bodyMain->transform().GetPosition() - eng::Vec3(0, 3, 12)), 0, 0.2f);
    std::vector<std::string> phases;
    // Walks both lists by one index, since the phase is in the JSON line and the name in the event
    // list. The exact list of three also shows that the second entry did not start another trip.
    for (size_t i = 0; i < level.events.size(); ++i)
        if (level.events[i] == "teleport") phases.push_back(level.lines[i]["phase"]);
    EXPECT_EQ(phases, (std::vector<std::string>{"vanish", "move", "appear"}));
}

TEST(Portal, ABodyPartNotTaggedPlayerDoesNothing) {
    kit::EndOfLevel level;
    PortalScene scene(level);
    eng::GameObject* crate = level.world.CreateObject("Crate");
    eng::Collider& c = *crate->AddComponent<eng::BoxCollider>();
    // The relay passes on whatever collider it is given, so the portal itself has to check the
    // tag. The crate has none.
    scene.portal->playerTriggerColliderHandler->onTriggerEnterFunction(c);
    EXPECT_FALSE(scene.portal->playerIsTeleporting);
}

TEST(BreakableObject, BreaksOnceAndStopsDetectingContactsAtTheFirstHit) {
    kit::EndOfLevel level;
    eng::GameObject* go = level.world.CreateObject("Crate");
    eng::GameObject* model = level.world.CreateObject("object", go);
    auto* collider = go->AddComponent<eng::BoxCollider>();
    auto* rb = go->AddComponent<eng::Rigidbody>();
    auto* crate = go->AddComponent<BreakableObject>();
    crate->fragments = "prefabs/devices/CrateFragments.json";
    crate->Awake();  // fragments were set after creation
    ASSERT_TRUE(crate->shatteredCopy);
    EXPECT_FALSE(crate->shatteredCopy->ActiveSelf());
    ASSERT_EQ(crate->pieces.size(), 8u);

    eng::Collider& racer = Part(level, "Racer", {0, 0, 0});
    // The part stays on the Player layer but now carries the tag of a computer racer, so the break
    // does not depend on the Player tag.
    racer.gameObject->tag = "AI";
    crate->OnTriggerEnter(racer);
    crate->OnTriggerEnter(racer);
    // A third attempt, by another route than the trigger. All three must end in a single broken
    // event, or the pieces would be set off again.
    crate->triggerBreak();
    EXPECT_EQ(level.Count("broken"), 1);
    EXPECT_TRUE(crate->broken);
    EXPECT_FALSE(model->ActiveSelf());
    // With its collider off and its body kinematic, the hidden crate neither blocks the racer nor
    // falls away while its pieces fly.
    EXPECT_FALSE(collider->IsEnabled());
    EXPECT_TRUE(rb->isKinematic);
    EXPECT_TRUE(crate->shatteredCopy->ActiveSelf());
    // Held apart from the crate: the crate may be cleared away with its pieces.
    const eng::Handle<eng::GameObject> pieces = crate->shatteredCopy;
    level.Frames(60 * 5);
    // The handle turns false once its object is destroyed, so it can be tested without touching
    // the dead object.
    EXPECT_FALSE(pieces) << "the shattered copy is cleared away after waitForDestroy";
}

TEST(BreakableObject, OnlyRagdollsAndTapsBreakIt) {
    kit::EndOfLevel level;
    eng::GameObject* go = level.world.CreateObject("Crate");
    go->AddComponent<eng::BoxCollider>();
    auto* crate = go->AddComponent<BreakableObject>();
    // A ball with no tag and on the default layer, so entering the trigger with it must leave the
    // crate whole.
    eng::Collider& other = *level.world.CreateObject("Ball")->AddComponent<eng::BoxCollider>();
    crate->OnTriggerEnter(other);
    crate->OnPointerClick({});
    EXPECT_FALSE(crate->broken) << "a tap breaks it only with mouseClickDestroy";
    crate->mouseClickDestroy = true;
    crate->OnPointerClick({});
    EXPECT_TRUE(crate->broken);
}

// Runs the same entry alive and dead. Alive, the win panel opens and the earned coins are set from
// 50 to 0, since no final target paid; dead, the panel stays closed and the 50 is untouched. The
// start value of 50 is what makes the two outcomes differ.
TEST(WinTrigger, EnteredAfterDeathDoesNothing) {
    for (bool dead : {false, true}) {
        kit::EndOfLevel level;
        QX_Controller& controller = level.Controller();
        LevelWinUI& win = level.WinScreen();
        win.earnedCoinsAmount = 50;
        controller.bDeath = dead;
        auto* trigger = level.world.CreateObject("WinVolume")->AddComponent<WinTrigger>();
        level.Frames(1);
        trigger->OnTriggerEnter(*controller.bodyMain->gameObject->GetComponent<eng::Collider>());
        EXPECT_EQ(win.mainPanel->ActiveSelf(), !dead) << "dead=" << dead;
        EXPECT_EQ(win.earnedCoinsAmount, dead ? 50 : 0) << "dead=" << dead;
    }
}

// The manager sits on the parent and starUI is a child, so hiding the panel does not switch off
// the manager itself. The stars are created before the manager is added, so they are all there
// when it first counts them.
struct StarScene {
    StarScene(kit::EndOfLevel& level, int stars) {
        eng::GameObject* go = level.world.CreateObject("StarPanel");
        panel = level.world.CreateObject("StarUI", go);
        count = level.world.CreateObject("Count", panel);
        done = level.world.CreateObject("Done", panel);
        for (int i = 0; i < stars; ++i) {
            eng::GameObject* s = level.world.CreateObject("Star");
            s->AddComponent<eng::BoxCollider>()->isTrigger = true;
            starsList.push_back(s->AddComponent<StarTrigger>());
        }
        manager = go->AddComponent<StarCollectionManager>();
        manager->starUI = panel;
        manager->starsCount = count;
        manager->starCollectionComplete = done;
    }
    eng::GameObject *panel = nullptr, *count = nullptr, *done = nullptr;
    std::vector<StarTrigger*> starsList;
    StarCollectionManager* manager = nullptr;
};

TEST(Stars, ALevelWithoutStarsHidesThePanel) {
    kit::EndOfLevel level;
    StarScene scene(level, 0);
    level.Frames(1);
    // The stars are counted by the time the first frame has run; with none to find, the panel is
    // hidden instead of showing a count of zero.
    EXPECT_EQ(scene.manager->starsRequire, 0);
    EXPECT_FALSE(scene.panel->ActiveSelf());
}

TEST(Stars, CollectingEveryStarShowsTheBadgeAndFeedsTheWinScreen) {
    kit::EndOfLevel level;
    StarScene scene(level, 2);
    level.Frames(1);
    EXPECT_TRUE(scene.panel->ActiveSelf());
    EXPECT_EQ(scene.manager->starsRequire, 2);
    eng::Collider& body = Part(level, "Pelvis", {0, 0, 0});
    scene.starsList[0]->OnTriggerEnter(body);
    scene.starsList[0]->OnTriggerEnter(body);  // a second part in the same step: one star
    // Gives the collected star a frame to disappear and the manager time to update before the
    // counts are read.
    level.Frames(1);
    EXPECT_EQ(scene.manager->starsCollected, 1);
    EXPECT_TRUE(scene.count->ActiveSelf());
    scene.starsList[1]->OnTriggerEnter(body);
    level.Frames(1);
    EXPECT_EQ(scene.manager->starsCollected, 2);
    // The counter and the badge take turns: the count is shown after the first star of two and
    // gives way to the badge once both are collected.
    EXPECT_FALSE(scene.count->ActiveSelf());
    EXPECT_TRUE(scene.done->ActiveSelf());
    EXPECT_EQ(level.world.CountObjectsOfType<StarTrigger>(), 0) << "collected stars are gone";
    // The win screen reads the number through this static function, so it has to be set before it
    // can be called.
    ASSERT_TRUE(LevelWinUI::starsCollectedSource);
    EXPECT_EQ(LevelWinUI::starsCollectedSource(), 2);
}

TEST(Stars, AStarWithoutAManagerIsStillCollected) {
    kit::EndOfLevel level;
    eng::GameObject* s = level.world.CreateObject("Star");
    auto* star = s->AddComponent<StarTrigger>();
    eng::Collider& body = Part(level, "Pelvis", {0, 0, 0});
    // No StarCollectionManager exists here, so the star has to cope with having nobody to report
    // to and still remove itself.
    star->OnTriggerEnter(body);
    level.Frames(1);
    EXPECT_EQ(level.world.CountObjectsOfType<StarTrigger>(), 0);
}

TEST(TorqueTrigger, SpinsTheBodiesInsideOncePerCollider) {
    kit::EndOfLevel level;
    auto* volume = level.world.CreateObject("Volume")->AddComponent<TorqueTrigger>();
    volume->torque = {0, 0, 3};
    // With this flag set, torque is used as an angular velocity: the z of 3 comes back below as a
    // spin of 3.
    volume->bVelicty = true;
    eng::GameObject* prop = level.world.CreateObject("Prop");
    auto* rb = prop->AddComponent<eng::Rigidbody>();
    // Without gravity the prop stays put, so the spin is the only motion in the scene.
    rb->useGravity = false;
    auto* c1 = prop->AddComponent<eng::BoxCollider>();
    auto* c2 = prop->AddComponent<eng::SphereCollider>();
    level.Frames(1);
    volume->OnTriggerEnter(*c1);
    volume->OnTriggerEnter(*c2);
    // One Rigidbody with two colliders gives two entries, one for each collider that entered. That
    // lets the body stay listed until its last collider has left.
    EXPECT_EQ(volume->rbs.size(), 2u);
    level.Frames(2);
    // The body is listed twice, yet spins at 3 and not 6: the velocity is set, not added up for
    // each entry.
    EXPECT_NEAR(rb->GetAngularVelocity().z, 3.0f, 1e-3f);
    volume->OnTriggerExit(*c1);
    EXPECT_EQ(volume->rbs.size(), 1u) << "still inside through its other collider";
    volume->OnTriggerExit(*c2);
    EXPECT_TRUE(volume->rbs.empty());
}

}  // namespace

namespace {

TEST(PortalsABTestAssets, ShowsTheCohortsSceneryAndHidesItFromEveryoneElse) {
    struct Case {
        std::optional<std::string> cohort;
        bool show, active;
    };
    const Case cases[] = {
        {"portals", true, true},   {"portals", false, false},
        {"Default", true, false},  {"Default", false, true},  // left as the level placed it
        {std::nullopt, true, false}, {std::nullopt, false, true},
    };
    for (const Case& c : cases) {
        // A new engine for each case, since the cohort is handed over at construction; the
        // destructor clears the override before the next pass.
        kit::EndOfLevel level(eng::Platform::Desktop, c.cohort);
        level.Frames(120);  // the publisher's services are ready before a level loads
        level.world.BeginBatch();  // as the scene loader builds it: fields first, then Awake
        eng::GameObject* go = level.world.CreateObject("Frame");
        go->AddComponent<PortalsABTestAssets>()->show = c.show;
        level.world.EndBatch();
        EXPECT_EQ(go->ActiveSelf(), c.active) << c.cohort.value_or("none") << " show=" << c.show;
    }
}

}  // namespace
