/*
 * Builds a PublisherConfig by merging the JSON layers into one object and then reading its known
 * keys. The readers change a field only when its value is acceptable, so the struct's initial
 * values act as the last fallback. Load starts afresh from the layers at each call, which lets a
 * new override take effect without undoing the old ones.
 */
#include "game/publisher/PublisherConfig.h"

#include <filesystem>
#include <fstream>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace {

const char* kAssetFile = "data/publisher.json";
const char* kDataFile = "publisher.json";

bool ReadFile(const std::string& path, nlohmann::json& out) {
    std::ifstream in(path);
    // The local file is optional, so its absence is not logged.
    if (!in) return false;
    try {
        out = nlohmann::json::parse(in);
    } catch (const std::exception& e) {
        eng::Log::Warning(path + ": not valid JSON, ignored: " + e.what());
        return false;
    }
    // merge_patch with a non-object would replace the whole merged configuration, so such a file
    // is turned away here.
    if (!out.is_object()) {
        eng::Log::Warning(path + ": expected an object, ignored");
        return false;
    }
    return true;
}

template <class E>
void ReadChoice(const nlohmann::json& j, const char* key, E& out, std::initializer_list<std::pair<const char*, E>> names) {
    // Indexing a const json with an absent key is undefined, so the presence check must come
    // first.
    if (!j.contains(key)) return;
    if (j[key].is_string())
        for (auto& [n, v] : names)
            if (j[key].get<std::string>() == n) {
                out = v;
                return;
            }
    eng::Log::Warning(std::string("publisher configuration: unknown value for '") + key + "': " + j[key].dump());
}

// Zero is accepted; -1 or a text is logged and leaves the field as it was, such as 2.0 for
// adSeconds.
void ReadSeconds(const nlohmann::json& j, const char* key, double& out) {
    if (!j.contains(key)) return;
    if (j[key].is_number() && j[key].get<double>() >= 0) out = j[key].get<double>();
    else eng::Log::Warning(std::string("publisher configuration: '") + key + "' must be a number of seconds >= 0");
}

}  // namespace

PublisherConfig PublisherConfig::FromJson(const nlohmann::json& j) {
    PublisherConfig c;
    if (j.contains("cohort")) {
        if (j["cohort"].is_string()) c.cohort = j["cohort"].get<std::string>();
        else if (!j["cohort"].is_null()) eng::Log::Warning("publisher configuration: 'cohort' must be text or null");
    }
    if (j.contains("cohorts") && j["cohorts"].is_array())
        for (auto& n : j["cohorts"])
            if (n.is_string()) c.cohorts.push_back(n.get<std::string>());
    ReadChoice(j, "rewardedVideo", c.rewardedVideo,
               {{"completes", RewardedBehaviour::Completes}, {"closed", RewardedBehaviour::ClosedEarly},
                {"unavailable", RewardedBehaviour::Unavailable}});
    ReadChoice(j, "interstitial", c.interstitial,
               {{"shown", InterstitialBehaviour::Shown}, {"unavailable", InterstitialBehaviour::Unavailable}});
    ReadSeconds(j, "adSeconds", c.adSeconds);
    ReadSeconds(j, "initSeconds", c.initSeconds);
    if (j.contains("language") && j["language"].is_string()) c.language = j["language"].get<std::string>();
    // Taken over unchecked by type: a record's fields are validated when Halyard::GetItem loads
    // it.
    if (j.contains("records") && j["records"].is_object()) c.records = j["records"];
    return c;
}

PublisherConfig PublisherConfig::Load(eng::Engine& engine, const nlohmann::json& overrides) {
    nlohmann::json merged = nlohmann::json::object();
    std::string error;
    if (const nlohmann::json* defaults = engine.assets.LoadJson(kAssetFile, &error)) merged = *defaults;
    else eng::Log::Warning("publisher defaults not read: " + error);
    if (!engine.app.persistentDataPath.empty()) {
        nlohmann::json local;
        // Nested objects merge too: a local {"adSeconds": 5} changes that key and keeps the
        // others, and a local record can change one field of a shipped one.
        if (ReadFile((std::filesystem::path(engine.app.persistentDataPath) / kDataFile).string(), local)) merged.merge_patch(local);
    }
    // merge_patch drops keys set to null; a null cohort override must still mean "no cohort".
    for (auto& [key, value] : overrides.items()) merged[key] = value;
    return FromJson(merged);
}
