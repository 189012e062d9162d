// The state behind the publisher facade, one per engine: the configuration, readiness, the ad
// being simulated, interstitial pacing, counters and subscriptions. It plugs into the frame as
// an engine system so that readiness and ad completion arrive on the main thread at a fixed
// point of the frame (after components' updates). Game code goes through Halyard and its
// companions; only they and tests touch this class.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "game/publisher/PublisherConfig.h"

struct InterstitialConditions {
    double beforeFirst = 0;        // seconds of play before the very first interstitial
    double beforeFirstInRun = 0;   // seconds into an app run before its first
    double between = 0;            // seconds between two interstitials
    double mostGamesBetween = 0;   // kept for completeness; the substitute counts no games
    double afterRewarded = 0;      // seconds after a rewarded video
    double afterAppOpen = 0;       // seconds after an app-open ad; the substitute shows none
};

struct AdImpression {
    std::string kind;       // "rewarded", "interstitial", "banner"
    std::string placement;  // placement or type, may be empty
};

class PublisherServices : public eng::EngineSystem {
public:
    explicit PublisherServices(eng::Engine& engine);

    // The services of the current engine, created (and the app launch counted) on first use.
    static PublisherServices& Current();
    static PublisherServices& Of(eng::Engine& engine);

    eng::Engine& engine;
    PublisherConfig config;
    nlohmann::json overrides = nlohmann::json::object();
    bool ready = false;
    double createdAt = 0;

    std::vector<std::function<void(bool)>> initCallbacks;
    struct Subscription {
        int token;
        std::function<void()> fn;
    };
    std::vector<Subscription> rewardedLoaded;
    std::vector<std::function<void(const AdImpression&)>> impressionListeners;
    int nextToken = 1;

    // The ad on screen, if any.
    struct RunningAd {
        std::string kind;
        std::string placement;
        bool success = false;
        double endsAt = 0;
        std::function<void(bool)> rewardedDone;
        std::function<void()> interstitialDone;
    };
    std::optional<RunningAd> running;

    std::optional<InterstitialConditions> conditions;
    double lastInterstitialAt = -1;
    double lastRewardedAt = -1;
    bool interstitialThisRun = false;
    bool bannerShown = false;

    void ApplyOverride(const std::string& key, const nlohmann::json& value);
    void Update() override;
    void NotifyRewardedLoaded();
    void AppendAnalytics(const std::string& name, const nlohmann::ordered_json& properties, const nlohmann::json& extra);
    double Now() const { return engine.time.unscaledTime; }

    // Saved counters of the substitute (its own keys in the saved settings).
    static constexpr const char* kLaunchKey = "Halyard.AppLaunchCount";
    static constexpr const char* kGameKey = "Halyard.GameCount";
    static constexpr const char* kLevelKey = "Halyard.CurrentLevel";
    static constexpr const char* kInterstitialKey = "Halyard.InterstitialCount";
};
