/*
 * Answers the game's calls about ads, analytics, cohorts and remote records from the current
 * engine's PublisherServices, and keeps no state of its own. A full-screen ad starts here by
 * filling the shared `running` slot; PublisherServices::Update later empties the slot and runs the
 * stored callback, while a refused request runs its callback before returning. The slot holds one
 * ad at a time, rewarded or interstitial. Overrides go through ApplyOverride, which rebuilds the
 * configuration at once.
 */
#include "game/publisher/Halyard.h"

#include "engine/core/Log.h"

namespace {

// Throws std::logic_error when no engine is running, so every call below needs a current engine.
PublisherServices& S() { return PublisherServices::Current(); }

void Impression(PublisherServices& s, const std::string& kind, const std::string& placement) {
    AdImpression imp{kind, placement};
    // Walks a copy because a listener may subscribe another, which could reallocate the live
    // vector; the newcomer hears the next impression.
    auto listeners = s.impressionListeners;
    for (auto& l : listeners) l(imp);
}

}  // namespace

// No cohort is stored as JSON null rather than by removing the key, so it still beats a cohort
// named in the configuration files.
void Halyard::SetCohortOverride(std::optional<std::string> cohort) {
    S().ApplyOverride("cohort", cohort ? nlohmann::json(*cohort) : nlohmann::json(nullptr));
}

// Replaces the key's whole value: overriding "records" drops the records of the lower layers
// instead of merging with them.
void Halyard::SetConfigOverride(const std::string& key, const nlohmann::json& value) { S().ApplyOverride(key, value); }

void Halyard::SubscribeOnInitFinishedEvent(std::function<void(bool)> callback) {
    if (!callback) return;
    PublisherServices& s = S();
    // Once ready, nothing drains initCallbacks again, so a late subscriber has to be called here,
    // inside its own subscribe call.
    if (s.ready) callback(true);
    else s.initCallbacks.push_back(std::move(callback));
}

bool Halyard::IsInitialized() { return S().ready; }

std::optional<std::string> Halyard::GetPlayerCohort() {
    PublisherServices& s = S();
    if (!s.ready) return std::nullopt;
    return s.config.cohort;
}

std::vector<std::string> Halyard::GetAbTests() { return S().config.cohorts; }

// Lives in the in-memory overrides, so it lasts as long as these services and is not saved.
void Halyard::SetPlayerCohort(const std::string& cohort) { S().ApplyOverride("cohort", cohort); }

// The pointer leads into config.records, which any override replaces; use it before the next
// override. A record set to null counts as absent.
const nlohmann::json* Halyard::Record(const char* typeName) {
    PublisherServices& s = S();
    auto it = s.config.records.find(typeName);
    if (it == s.config.records.end() || it->is_null()) return nullptr;
    return &*it;
}

bool Halyard::IsRewardedVideoAvailable() {
    PublisherServices& s = S();
    return s.ready && !s.running && s.config.rewardedVideo != RewardedBehaviour::Unavailable;
}

// Ignores the pacing rules, so ShowInterstitial may still answer "paced" after this returns true.
bool Halyard::IsInterstitialAvailable() {
    PublisherServices& s = S();
    return s.ready && !s.running && s.config.interstitial == InterstitialBehaviour::Shown;
}

// Tokens count up from 1 and are not reused. The callback waits for the next notification, even if
// a video is available now.
int Halyard::SubscribeOnRewardedVideoLoaded(std::function<void()> callback) {
    PublisherServices& s = S();
    int token = s.nextToken++;
    s.rewardedLoaded.push_back({token, std::move(callback)});
    return token;
}

void Halyard::UnSubscribeOnRewardedVideoLoaded(int token) {
    std::erase_if(S().rewardedLoaded, [token](const PublisherServices::Subscription& sub) { return sub.token == token; });
}

void Halyard::ShowRewardedVideo(std::function<void(bool)> callback, const std::string& placement) {
    PublisherServices& s = S();
    const char* result = "unavailable";
    if (IsRewardedVideoAvailable()) result = s.config.rewardedVideo == RewardedBehaviour::Completes ? "completed" : "closed";
    else if (s.running) result = "busy";
    // Traced before the refusal check, so refused requests leave a record too.
    s.engine.trace.Emit("ad", {{"kind", "rewarded"}, {"placement", placement}, {"result", result}});
    if (std::string_view(result) == "unavailable" || std::string_view(result) == "busy") {
        if (callback) callback(false);
        return;
    }
    PublisherServices::RunningAd ad;
    ad.kind = "rewarded";
    ad.placement = placement;
    // Fixed at the start: an override made while the video runs does not change its outcome.
    ad.success = s.config.rewardedVideo == RewardedBehaviour::Completes;
    // A video closed early ends sooner than a watched one.
    ad.endsAt = s.Now() + (ad.success ? s.config.adSeconds : s.config.adSeconds * 0.5);
    ad.rewardedDone = std::move(callback);
    // Filled before the impression goes out, so listeners already see IsAdShowing as true and an
    // ad they request is answered "busy".
    s.running = std::move(ad);
    Impression(s, "rewarded", placement);
}

void Halyard::ShowInterstitial(std::function<void()> callback, bool ignoreConditions, std::optional<std::string> type) {
    PublisherServices& s = S();
    std::string placement = type.value_or("");
    const char* result = "shown";
    double now = s.Now();
    if (!IsInterstitialAvailable()) result = s.running ? "busy" : "unavailable";
    else if (!ignoreConditions && s.conditions) {
        const InterstitialConditions& c = *s.conditions;
        // Read from the saved counter, so beforeFirst stops applying after the first interstitial
        // in any launch, while beforeFirstInRun applies anew in each run.
        bool everShown = s.engine.prefs.GetInt(PublisherServices::kInterstitialKey) > 0;
        // Any one unmet wait is enough to refuse. With between = 30 and the last interstitial at
        // 100, a request at 120 is paced (20 < 30) and one at 130 passes this test. A negative
        // last time means none yet, which skips that test.
        if ((!everShown && now - s.createdAt < c.beforeFirst) || (!s.interstitialThisRun && now - s.createdAt < c.beforeFirstInRun) ||
            (s.lastInterstitialAt >= 0 && now - s.lastInterstitialAt < c.between) ||
            (s.lastRewardedAt >= 0 && now - s.lastRewardedAt < c.afterRewarded))
            result = "paced";
    }
    s.engine.trace.Emit("ad", {{"kind", "interstitial"}, {"type", type ? nlohmann::ordered_json(*type) : nlohmann::ordered_json(nullptr)}, {"result", result}});
    // A refused request leaves the counter and pacing times as they were, so it does not push the
    // next interstitial back.
    if (std::string_view(result) != "shown") {
        if (callback) callback();
        return;
    }
    s.interstitialThisRun = true;
    // The wait between interstitials runs from the start of this one; the wait after a rewarded
    // video runs from its end.
    s.lastInterstitialAt = now;
    s.engine.prefs.SetInt(PublisherServices::kInterstitialKey, eng::SaturatingAdd(s.engine.prefs.GetInt(PublisherServices::kInterstitialKey), 1));
    PublisherServices::RunningAd ad;
    ad.kind = "interstitial";
    ad.placement = placement;
    ad.endsAt = now + s.config.adSeconds;
    ad.interstitialDone = std::move(callback);
    s.running = std::move(ad);
    Impression(s, "interstitial", placement);
}

void Halyard::ShowBanner() {
    PublisherServices& s = S();
    // Repeated calls stop here, so a banner that stays up is traced and reported as one
    // impression.
    if (s.bannerShown) return;
    s.bannerShown = true;
    s.engine.trace.Emit("ad", {{"kind", "banner"}, {"placement", nullptr}, {"result", "shown"}});
    Impression(s, "banner", "");
}

void Halyard::HideBanner() {
    PublisherServices& s = S();
    if (!s.bannerShown) return;
    s.bannerShown = false;
    s.engine.trace.Emit("ad", {{"kind", "banner"}, {"placement", nullptr}, {"result", "hidden"}});
}

bool Halyard::IsBannerShown() { return S().bannerShown; }
// Stays true until the Update that finds the ad's end time reached, not just until that time
// passes.
bool Halyard::IsAdShowing() { return S().running.has_value(); }

void Halyard::SubscribeOnAdImpression(std::function<void(const AdImpression&)> callback) {
    if (callback) S().impressionListeners.push_back(std::move(callback));
}

void Halyard::OnGameFinished(bool won, int score, const std::string& level, const std::optional<std::string>& mode,
                             const std::optional<nlohmann::ordered_json>& extra) {
    PublisherServices& s = S();
    s.engine.prefs.SetInt(PublisherServices::kGameKey, eng::SaturatingAdd(s.engine.prefs.GetInt(PublisherServices::kGameKey), 1));
    int levelNumber = 0;
    try {
        // stoi takes the leading number, so "12b" gives 12. Text such as "boss", or a number too
        // large for int, throws and the stored level is kept; the event still carries the original
        // text.
        levelNumber = std::stoi(level);
    } catch (...) {
        levelNumber = s.engine.prefs.GetInt(PublisherServices::kLevelKey);
    }
    s.engine.prefs.SetInt(PublisherServices::kLevelKey, levelNumber);
    nlohmann::ordered_json props{{"won", won}, {"score", score}, {"level", level}};
    if (mode) props["mode"] = *mode;
    if (extra) props["extra"] = *extra;
    s.AppendAnalytics("game_finished", props, nlohmann::json::object());
}

void Halyard::TrackCustomEvent(const std::string& eventName, const std::optional<nlohmann::ordered_json>& properties,
                               const std::optional<std::string>& category, const std::optional<std::vector<AnalyticsProvider>>& providers,
                               const std::optional<std::string>&) {
    // Category and providers become top-level keys of the written line, beside the properties; the
    // trace does not get them.
    nlohmann::json extra = nlohmann::json::object();
    if (category) extra["category"] = *category;
    // An empty list writes an empty array, whereas no list leaves the key out.
    if (providers) {
        extra["providers"] = nlohmann::json::array();
        for (AnalyticsProvider p : *providers)
            if (p == AnalyticsProvider::TarvexAnalytics) extra["providers"].push_back("TarvexAnalytics");
    }
    S().AppendAnalytics(eventName, properties.value_or(nlohmann::ordered_json::object()), extra);
}

void Halyard::ShowGDPRSettings() {
    S().engine.trace.Emit("privacy_settings", {});
    eng::Log::Info("privacy settings opened (substitute: nothing to show)");
}
