// The named quality levels of the game, lowest first, read from a data asset
// (data/quality/QualityLevels.json). A level holds what the renderer spends on a frame (its
// RenderQuality) and how many solver passes the physics may spend per fixed step. The list's
// count and order are what the automatic quality system ranks a device into.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Reflection.h"
#include "engine/render/RenderQuality.h"

ENG_ENUM(eng::render::ShadowMode, {{"Off", 0}, {"Blob", 1}, {"Map", 2}})

namespace eng {

// A level's render part is written as a nested object of RenderQuality's own field names.
template <>
struct Serializer<render::RenderQuality> {
    static constexpr FieldKind kKind = FieldKind::Record;
    static std::string TypeName() { return "RenderQuality"; }
    static const TypeInfo& Info();
    static void Save(const render::RenderQuality& v, nlohmann::json& out, SaveContext& ctx);
    static bool Load(render::RenderQuality& v, const nlohmann::json& in, LoadContext& ctx);
};

struct QualityLevel {
    ENG_RECORD(QualityLevel)
    std::string name = "Default";
    render::RenderQuality render;
    // Most solver passes per fixed step, over all its substeps (0: no cap). A cap only ever lowers
    // what a scene asks for; the top levels carry none, so the ragdoll keeps its whole budget there.
    int solverPassCap = 0;

    static void Reflect(TypeBuilder<QualityLevel>& t);
};

struct QualityLevelList {
    ENG_RECORD(QualityLevelList)
    std::vector<QualityLevel> levels;
    int startLevel = 0;  // the level in force before anything picks one


    static constexpr const char* kAssetPath = "data/quality/QualityLevels.json";
    // The list of the asset, or nullptr with *error naming the file and field (an empty list
    // and a level whose values are out of their ranges are errors too).
    static std::shared_ptr<const QualityLevelList> Load(Assets& assets, std::string* error);
    static void Reflect(TypeBuilder<QualityLevelList>& t) { t.Field("levels", &QualityLevelList::levels).Field("startLevel", &QualityLevelList::startLevel); }
};

}  // namespace eng
