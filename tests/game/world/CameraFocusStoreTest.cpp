/*
 * Checks which set of focus records a trigger reads when a player body enters it: the
 * DataManager's, or the camera's own once that is filled. The store gets a record with speed 3 and
 * the camera later one with speed 8, so the camera's lerp speed shows which set was used. The
 * enter function is called directly, without a physics step.
 */
#include <gtest/gtest.h>

#include "EndOfLevelKit.h"
#include "game/core/DataManager.h"
#include "game/player/ColliderHandler.h"
#include "game/world/CameraChangeFocusTrigger.h"

namespace {

std::shared_ptr<CameraChangeFocusSettings> OneRecord(float lerpSpeed) {
    auto settings = std::make_shared<CameraChangeFocusSettings>();
    CameraFocusData side;
    side.focusType = FocusType::Side;
    side.positionLerpSpeed = lerpSpeed;
    settings->cameraFocusDatasList = {side};
    return settings;
}

// The focus records live in the player data store, shared by every level; a level that brings
// its own set uses that one instead.
TEST(CameraFocusStore, TriggerUsesTheStoreRecordsUnlessTheLevelHasItsOwn) {
    eng::Log::SetQuiet(true);
    kit::EndOfLevel level;
    QX_CameraSystem& cam = level.Camera();
    auto* store = level.world.CreateObject("DataManager")->AddComponent<DataManager>();
    store->cameraChangeFocusSettings.asset = OneRecord(3);

    eng::GameObject* volume = level.world.CreateObject("FocusVolume");
    auto* handler = volume->AddComponent<ColliderHandler>();
    auto* trigger = volume->AddComponent<CameraChangeFocusTrigger>();
    trigger->focusType = FocusType::Side;
    trigger->colliderHandler = handler;
    level.Frames(1);
    ASSERT_TRUE(handler->onTriggerEnterFunction);
    eng::GameObject* body = level.world.CreateObject("Pelvis");
    body->layer = eng::Layers::NameToLayer("Player");
    auto* collider = body->AddComponent<eng::BoxCollider>();

    handler->onTriggerEnterFunction(*collider);
    EXPECT_EQ(cam.positionLerpSpeed, 3) << "the store's record";

    // The camera's set is filled after the trigger was wired and has already been used, so the
    // choice must be made anew at each enter.
    cam.cameraChangeFocusSettings.asset = OneRecord(8);
    handler->onTriggerEnterFunction(*collider);
    EXPECT_EQ(cam.positionLerpSpeed, 8) << "the level's own record";
}

}  // namespace
