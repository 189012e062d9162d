// Sky: the scene's backdrop and atmosphere, from a shared SkySettings record (a level theme's
// prefab carries one). It paints the gradient behind the scene, fades far things into the
// horizon colour, sets how far and how dark the light's shadows are, and gives every mesh
// renderer that names no material the theme's default one. The first active Sky counts; a
// scene without one keeps the camera's flat background and plain Lambert light.
#pragma once
#include "engine/core/Engine.h"
#include "engine/view/Material.h"

namespace eng {

struct SkySettings {
    ENG_RECORD(SkySettings)
    Color topColor{0.30f, 0.55f, 0.90f, 1};
    Color horizonColor{0.75f, 0.88f, 0.98f, 1};
    Color groundColor{0.55f, 0.65f, 0.60f, 1};
    float horizonSharpness = 3;  // higher: the pale horizon band is thinner
    float fogStart = 40;         // world units from the camera; fogEnd <= fogStart: no fog
    float fogEnd = 160;
    float shadowDistance = 40;   // the shadow map covers this far in front of the camera
    float shadowStrength = 0.55f;
    AssetRef<Material> defaultMaterial;

    static void Reflect(TypeBuilder<SkySettings>& t) {
        t.Field("topColor", &SkySettings::topColor)
            .Field("horizonColor", &SkySettings::horizonColor)
            .Field("groundColor", &SkySettings::groundColor)
            .Field("horizonSharpness", &SkySettings::horizonSharpness)
            .Field("fogStart", &SkySettings::fogStart)
            .Field("fogEnd", &SkySettings::fogEnd)
            .Field("shadowDistance", &SkySettings::shadowDistance)
            .Field("shadowStrength", &SkySettings::shadowStrength)
            .Field("defaultMaterial", &SkySettings::defaultMaterial);
    }
};

class Sky : public Component {
    ENG_COMPONENT(Sky, Component)
public:
    AssetRef<SkySettings> settings;

    static void Reflect(TypeBuilder<Sky>& t) { t.Field("settings", &Sky::settings); }
};

}  // namespace eng
