/*
 * Holds the publisher state of one engine and moves it forward once per Update: first readiness,
 * then the end of the running ad. Halyard fills `running` and the callback lists, and Update
 * empties them before calling out, so callbacks may call Halyard again.
 */
#include "game/publisher/PublisherServices.h"

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"

PublisherServices::PublisherServices(eng::Engine& e) : engine(e) {
    // Loaded in the body because `overrides` is declared after `config` and is not yet constructed
    // while `config` is being initialised.
    config = PublisherConfig::Load(engine, overrides);
    createdAt = Now();
    engine.prefs.SetInt(kLaunchKey, eng::SaturatingAdd(engine.prefs.GetInt(kLaunchKey), 1));
}

PublisherServices& PublisherServices::Of(eng::Engine& e) {
    if (auto* s = e.GetSystem<PublisherServices>()) return *s;
    return e.AddSystem<PublisherServices>(e);
}

PublisherServices& PublisherServices::Current() {
    eng::Engine* e = eng::Engine::Current();
    if (!e) throw std::logic_error("publisher services used with no engine running");
    return Of(*e);
}

void PublisherServices::ApplyOverride(const std::string& key, const nlohmann::json& value) {
    overrides[key] = value;
    config = PublisherConfig::Load(engine, overrides);
}

void PublisherServices::NotifyRewardedLoaded() {
    if (config.rewardedVideo == RewardedBehaviour::Unavailable) return;
    // Copy: a callback may unsubscribe (itself or others) while we walk.
    std::vector<Subscription> subs = rewardedLoaded;
    // The token check skips a subscription that an earlier callback removed; one added during the
    // walk waits for the next notification.
    for (auto& s : subs) {
        bool still = false;
        for (auto& live : rewardedLoaded) still = still || live.token == s.token;
        if (still) s.fn();
    }
}

void PublisherServices::Update() {
    // Even with initSeconds at 0, readiness waits for the first Update. The 1e-9 absorbs rounding
    // in the time difference.
    if (!ready && Now() - createdAt + 1e-9 >= config.initSeconds) {
        ready = true;
        std::vector<std::function<void(bool)>> callbacks;
        callbacks.swap(initCallbacks);
        for (auto& cb : callbacks) cb(true);
        NotifyRewardedLoaded();
    }
    if (running && Now() + 1e-9 >= running->endsAt) {
        RunningAd ad = std::move(*running);
        // Cleared before the callback, which could otherwise not start another ad without being
        // told "busy".
        running.reset();
        if (ad.kind == "rewarded") {
            // Set before the callback so an interstitial requested there is already paced by
            // afterRewarded; a video closed early counts as well.
            lastRewardedAt = Now();
            if (ad.rewardedDone) ad.rewardedDone(ad.success);
            NotifyRewardedLoaded();
        } else if (ad.interstitialDone) {
            ad.interstitialDone();
        }
    }
}

void PublisherServices::AppendAnalytics(const std::string& name, const nlohmann::ordered_json& properties, const nlohmann::json& extra) {
    engine.trace.Emit("analytics", {{"name", name}, {"properties", properties}});
    if (engine.app.persistentDataPath.empty()) return;
    nlohmann::ordered_json line;
    line["t"] = Now();
    line["event"] = name;
    line["properties"] = properties;
    // Written last, so a key in `extra` replaces a same-named one above.
    for (auto& [k, v] : extra.items()) line[k] = v;
    std::error_code ec;
    // A failure here is not reported by itself; it shows up when the file cannot be opened.
    std::filesystem::create_directories(engine.app.persistentDataPath, ec);
    std::ofstream out(std::filesystem::path(engine.app.persistentDataPath) / "analytics.jsonl", std::ios::app);
    if (!out) {
        eng::Log::Warning("analytics event '" + name + "' not written: cannot open analytics.jsonl");
        return;
    }
    out << line.dump() << '\n';
}
