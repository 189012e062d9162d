// RenderQuality: how much the renderer spends on one frame. The quality system picks a named
// level and copies its render part into every FrameDesc; the renderer only reads it, so a
// headless run (no renderer) pays nothing for it and the frame stays a plain value.
#pragma once

namespace eng::render {

enum class ShadowMode {
    Off,   // no shadow at all
    Blob,  // a soft dark disc under each shadow caster that asks for one (cheap)
    Map    // a shadow map from the directional light
};

struct RenderQuality {
    ShadowMode shadows = ShadowMode::Map;
    int shadowMapSize = 1024;     // texels per side when shadows == Map
    bool antialias = true;        // multisampling of the scene target
    float resolutionScale = 1.0f; // scene target size over the window's drawable, in [0.5, 1]
    int particleBudget = 0;       // most particles drawn per frame; 0: no limit
    float farClip = 0.0f;         // > 0: the camera's far plane is clamped to it
    bool fog = true;              // distance fog when the frame asks for it
    bool postProcessing = true;   // full-screen passes after the scene (none cost anything yet)
};

}  // namespace eng::render
