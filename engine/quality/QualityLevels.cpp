/*
 * Reads the quality level asset into a list whose levels have passed a range check, and maps
 * RenderQuality to and from JSON. QualityLevelList::Load has Assets build the records, then runs
 * CheckLevel over them in order and stops at the first problem, which it reports behind the asset
 * path. The Serializer's Save and Load both go through the one field table from Info, so a field
 * added there is written and read alike. startLevel is not checked here; QualitySystem clamps it.
 */
#include "engine/quality/QualityLevels.h"


namespace eng {

namespace {

std::string CheckLevel(const QualityLevel& l, size_t index) {
    const std::string where = "levels[" + std::to_string(index) + "] (" + l.name + ")";
    const render::RenderQuality& r = l.render;
    if (l.name.empty()) return "levels[" + std::to_string(index) + "] field name: empty";
    // Written as a negated range so that NaN, for which both comparisons are false, is rejected
    // too.
    if (!(r.resolutionScale >= 0.5f && r.resolutionScale <= 1.0f))
        return where + " field resolutionScale: expected 0.5 to 1, got " + std::to_string(r.resolutionScale);
    if (r.shadowMapSize < 0) return where + " field shadowMapSize: below 0";
    if (r.particleBudget < 0) return where + " field particleBudget: below 0";
    if (r.farClip < 0) return where + " field farClip: below 0";
    if (l.solverPassCap < 0) return where + " field solverPassCap: below 0";
    return {};
}

}  // namespace

const TypeInfo& Serializer<render::RenderQuality>::Info() {
    // Built once, on the first call; later calls return the same object, so the reference stays
    // valid.
    static const TypeInfo info = [] {
        TypeInfo i;
        i.name = "RenderQuality";
        using R = render::RenderQuality;
        TypeBuilder<R>(i)
            .Field("shadows", &R::shadows)
            .Field("shadowMapSize", &R::shadowMapSize)
            .Field("antialias", &R::antialias)
            .Field("resolutionScale", &R::resolutionScale)
            .Field("particleBudget", &R::particleBudget)
            .Field("farClip", &R::farClip)
            .Field("fog", &R::fog)
            .Field("postProcessing", &R::postProcessing);
        return i;
    }();
    return info;
}

void Serializer<render::RenderQuality>::Save(const render::RenderQuality& v, nlohmann::json& out, SaveContext& ctx) {
    out = nlohmann::json::object();
    SaveFields(Info(), &v, out, ctx);
}

bool Serializer<render::RenderQuality>::Load(render::RenderQuality& v, const nlohmann::json& in, LoadContext& ctx) {
    if (!in.is_object()) return ctx.Fail("expected an object for RenderQuality");
    return LoadFields(Info(), &v, in, ctx);
}

void QualityLevel::Reflect(TypeBuilder<QualityLevel>& t) { t.Field("name", &QualityLevel::name).Field("render", &QualityLevel::render).Field("solverPassCap", &QualityLevel::solverPassCap); }

std::shared_ptr<const QualityLevelList> QualityLevelList::Load(Assets& assets, std::string* error) {
    std::string err;
    std::shared_ptr<const QualityLevelList> list = assets.LoadRecord<QualityLevelList>(kAssetPath, &err);
    if (list && list->levels.empty()) err = std::string(kAssetPath) + ": field levels: no level";
    // err doubles as the stop flag: an earlier failure skips the loop and the first bad level ends
    // it. With levels 1 and 3 bad, only levels[1] is reported.
    if (list && err.empty())
        for (size_t i = 0; i < list->levels.size() && err.empty(); ++i)
            if (std::string problem = CheckLevel(list->levels[i], i); !problem.empty()) err = std::string(kAssetPath) + ": " + problem;
    if (!err.empty()) {
        if (error) *error = err;
        return nullptr;
    }
    return list;
}

}  // namespace eng
