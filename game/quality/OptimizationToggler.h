// OptimizationToggler: the fixed optimized preset of a scene. At the scene's start (and on each
// request) it trades the camera's post-processing, long far clip and the normal fog plane and
// water for cheap ones, sets the engine's quality level (0 optimized, 1 not) and the physics
// solver budget.
#pragma once
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/view/Camera.h"
#include "engine/view/MeshRenderer.h"
#include "game/core/SingletonMB.h"
#include "game/world/Decorations.h"

// How the water surface is drawn: its colour and texture.
struct WaterMaterial {
    ENG_RECORD(WaterMaterial)
    eng::Color color{1, 1, 1, 1};
    std::string texture;
    static void Reflect(eng::TypeBuilder<WaterMaterial>& t) { t.Field("color", &WaterMaterial::color).Field("texture", &WaterMaterial::texture); }
};

class OptimizationToggler : public SingletonMB<OptimizationToggler> {
    ENG_COMPONENT(OptimizationToggler, SingletonMB<OptimizationToggler>)
public:
    // Far clip of the main camera with the preset on and off.
    static constexpr float kOptiFarClip = 250, kFullFarClip = 1000;
    // The preset's physics budget in solver passes per fixed step, on and off (see
    // PhysicsWorld::SetSolverPassCap: both stand above the ragdoll's own, so neither binds).
    static constexpr int kOptiSolverPasses = 180, kFullSolverPasses = 255;

    bool OptiEnabled = false;
    eng::Handle<eng::GameObject> postProcessVolume;  // among the toggler's children when unset
    eng::Handle<eng::Camera> camera;
    eng::Handle<eng::MeshRenderer> water;  // the level's water surface, optional
    eng::Handle<FogPlaneSwitcher> fogSwitcher;
    WaterMaterial waterOpti, waterNoOpti;

    void Start() override;
    void SetOpti(bool enabled);
    void ToggleOpti(bool enable);
    void GetRefs();

    static void Reflect(eng::TypeBuilder<OptimizationToggler>& t) {
        t.Field("OptiEnabled", &OptimizationToggler::OptiEnabled)
            .Field("postProcessVolume", &OptimizationToggler::postProcessVolume)
            .Field("camera", &OptimizationToggler::camera)
            .Field("water", &OptimizationToggler::water)
            .Field("fogSwitcher", &OptimizationToggler::fogSwitcher)
            .Field("waterOpti", &OptimizationToggler::waterOpti)
            .Field("waterNoOpti", &OptimizationToggler::waterNoOpti);
    }
};
