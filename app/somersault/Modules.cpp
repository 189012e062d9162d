/*
 * Brings the engine and game modules together into one engine: first their component types, then
 * the systems that run them. Run and the soak program call RegisterAllTypes before constructing
 * the Engine, and InstallSystems before loading the first scene. The order inside InstallSystems
 * matters, because a later system or a component may ask for an earlier one.
 */
#include "app/somersault/Modules.h"

#include "app/somersault/demo/DemoTypes.h"
#include "engine/anim/AnimTypes.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioTypes.h"
#include "engine/haptics/Haptics.h"
#include "engine/particles/ParticleTypes.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTypes.h"
#include "engine/view/Camera.h"
#include "engine/view/ViewTypes.h"
#include "game/audio/AudioGameTypes.h"
#include "game/core/CoreTypes.h"
#include "game/meta/MetaTypes.h"
#include "game/meta/MetaRoomsTypes.h"
#include "game/player/PlayerTypes.h"
#include "game/race/RaceTypes.h"
#include "game/scoring/ScoringTypes.h"
#include "game/ui/UiGameTypes.h"
#include "game/world/WorldTypes.h"
#include "game/publisher/PublisherTypes.h"
#include "game/shop/ShopTypes.h"
#include "engine/quality/QualitySystem.h"
#include "game/quality/QualityTypes.h"
#include "game/editor/EditorTypes.h"

namespace somersault {

void RegisterAllTypes() {
    // The flag belongs to the process, not to an engine, so a second call does nothing and a
    // program may build several engines without registering a type twice. It is a plain check with
    // no lock around the registrations that follow.
    static bool done = false;
    if (done) return;
    done = true;
    eng::RegisterViewTypes();
    eng::RegisterAudioTypes();
    eng::RegisterUiTypes();
    eng::RegisterPhysicsTypes();
    eng::RegisterAnimTypes();
    eng::RegisterParticleTypes();
    game::RegisterPublisherTypes();
    game::RegisterShopTypes();
    game::RegisterCoreTypes();
    game::RegisterAudioGameTypes();
    game::RegisterPlayerTypes();
    game::RegisterScoringTypes();
    game::RegisterWorldTypes();
    game::RegisterRaceTypes();
    game::RegisterUiGameTypes();
    game::RegisterEditorTypes();
    game::RegisterMetaTypes();
    game::RegisterMetaRoomsTypes();
    demo::RegisterDemoTypes();
    game::RegisterQualityTypes();
}

void InstallSystems(eng::Engine& engine) {
    // Game services first: systems must exist before any component's hook can ask for them.
    game::InstallCoreServices(engine);
    game::InstallMetaServices(engine);
    eng::AudioSystem::Install(engine);
    engine.AddSystem<eng::PhysicsWorld>(engine);
    engine.AddSystem<eng::TweenSystem>(engine);
    engine.AddSystem<eng::Haptics>(engine);
    eng::QualitySystem::Of(engine);  // after the physics: its level's solver cap reaches it at once
    auto& ui = engine.AddSystem<eng::UiSystem>(engine);
    // Touches that miss the UI reach the 3D collider under the pointer (triggers too).
    ui.worldRaycaster = [](eng::Vec2 screen) -> eng::GameObject* {
        // The camera is looked up at each touch, not captured when the hook is set, so a scene
        // change cannot leave an old pointer here. With no main camera the touch hits nothing.
        eng::Camera* cam = eng::Camera::Main();
        if (!cam) return nullptr;
        eng::Ray ray = cam->ScreenPointToRay(screen);
        eng::RaycastHit hit;
        // The ray stops at the far clip plane, so a collider too far away to be drawn cannot take
        // a touch.
        if (!eng::Physics::Raycast(ray.origin, ray.direction, hit, cam->farClipPlane, eng::Layers::kEverything,
                                   eng::QueryTriggerInteraction::Collide))
            return nullptr;
        return hit.gameObject();
    };
}

}  // namespace somersault
