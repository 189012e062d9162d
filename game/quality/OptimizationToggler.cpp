/*
 * Switches a scene between a cheap and a full setup for drawing and physics. Start looks up the
 * references the scene left unset and turns the preset on; SetOpti records a new choice and
 * applies it. ToggleOpti skips an object that is absent, so a level without water or fog still
 * gets the rest.
 */
#include "game/quality/OptimizationToggler.h"

#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/quality/QualitySystem.h"

void OptimizationToggler::Start() {
    // Overrides the value stored in the scene, so the preset is on at the start.
    OptiEnabled = true;
    GetRefs();
    ToggleOpti(OptiEnabled);
}

void OptimizationToggler::GetRefs() {
    eng::World& world = gameObject->GetWorld();
    if (!camera.Get()) camera = eng::Camera::Main();
    // The search does not stop at a match, so the last child with this name wins.
    if (!postProcessVolume.Get())
        for (eng::GameObject* child : gameObject->transform.Children())
            if (child->name == "PostProcessVolume") postProcessVolume = child;
    // The first water surface: a mesh on the "Water" layer.
    if (!water.Get()) {
        const int waterLayer = eng::Layers::NameToLayer("Water");
        std::vector<eng::MeshRenderer*> meshes;
        world.FindObjectsOfType<eng::MeshRenderer>(meshes);
        for (eng::MeshRenderer* m : meshes)
            if (waterLayer >= 0 && m->gameObject->layer == waterLayer) {
                water = m;
                break;
            }
    }
    if (!fogSwitcher.Get()) fogSwitcher = world.FindObjectOfType<FogPlaneSwitcher>();
}

void OptimizationToggler::ToggleOpti(bool enable) {
    eng::Engine& engine = gameObject->GetWorld().GetEngine();
    eng::QualitySystem& quality = eng::QualitySystem::Of(engine);
    // Inverted: the post-processing object is active while the preset is off.
    if (eng::GameObject* volume = postProcessVolume.Get()) volume->SetActive(!enable);
    if (eng::Camera* cam = camera.Get()) cam->farClipPlane = enable ? kOptiFarClip : kFullFarClip;
    if (eng::MeshRenderer* w = water.Get()) {
        const WaterMaterial& m = enable ? waterOpti : waterNoOpti;
        w->color = m.color;
        w->texture = m.texture;
    }
    if (FogPlaneSwitcher* fog = fogSwitcher.Get()) fog->Switch(enable);
    quality.SetLevel(enable ? 0 : 1);
    if (auto* physics = engine.GetSystem<eng::PhysicsWorld>()) physics->SetSolverPassCap(enable ? kOptiSolverPasses : kFullSolverPasses);
}

void OptimizationToggler::SetOpti(bool enabled) {
    OptiEnabled = enabled;
    ToggleOpti(enabled);
}
