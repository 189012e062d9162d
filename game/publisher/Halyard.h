// Halyard is the one door to the publisher's services: ads, analytics events, the A/B cohort,
// remote settings records and readiness. This build carries a local substitute: every answer
// comes from the publisher configuration (see PublisherConfig.h), ads are simulated for a set
// time, and analytics events go to analytics.jsonl in the data folder and to the trace.
// All calls are class-wide and act on the services of the engine running on this thread.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "game/publisher/PublisherServices.h"
#include "game/publisher/RemoteRecords.h"

enum class AnalyticsProvider { TarvexAnalytics };

class Halyard {
public:
    // Creates the services of `engine` (counting an app launch). Call right after creating the
    // engine; otherwise the first call of any operation creates them.
    static void Install(eng::Engine& engine) { PublisherServices::Of(engine); }
    // Run-time configuration, for the headless runner and tests; call before the first scene.
    static void SetCohortOverride(std::optional<std::string> cohort);
    static void SetConfigOverride(const std::string& key, const nlohmann::json& value);

    // The callback runs once, when the services are ready (at once if they already are).
    static void SubscribeOnInitFinishedEvent(std::function<void(bool)> callback);
    static bool IsInitialized();

    // The player's cohort, or none while the services are not ready or no cohort is set.
    static std::optional<std::string> GetPlayerCohort();
    static std::vector<std::string> GetAbTests();
    static void SetPlayerCohort(const std::string& cohort);

    // A remote record by its type name: none when the configuration has none (or it is invalid).
    template <class T> static std::optional<T> GetItem();
    template <class T> static T GetItemOrDefault() { return GetItem<T>().value_or(T{}); }

    static bool IsRewardedVideoAvailable();
    static bool IsInterstitialAvailable();
    static int SubscribeOnRewardedVideoLoaded(std::function<void()> callback);  // returns a token
    static void UnSubscribeOnRewardedVideoLoaded(int token);
    // The callback runs once: true when the video was watched to the end.
    static void ShowRewardedVideo(std::function<void(bool)> callback, const std::string& placement);
    // The callback runs once, whether or not an ad shows; ignoreConditions skips the pacing rules.
    static void ShowInterstitial(std::function<void()> callback, bool ignoreConditions = false,
                                 std::optional<std::string> type = std::nullopt);
    static void ShowBanner();
    static void HideBanner();
    static bool IsBannerShown();
    // The substitute's banner is a strip along the bottom of the screen this tall (a share of
    // the screen's height): what lies under it cannot be tapped.
    static constexpr float kBannerScreenFraction = 0.06f;
    // True while a simulated ad covers the screen (the window draws an "Ad" panel).
    static bool IsAdShowing();
    static void SubscribeOnAdImpression(std::function<void(const AdImpression&)> callback);

    static void OnGameFinished(bool won, int score, const std::string& level,
                               const std::optional<std::string>& mode = std::nullopt,
                               const std::optional<nlohmann::ordered_json>& extra = std::nullopt);
    static void TrackCustomEvent(const std::string& eventName,
                                 const std::optional<nlohmann::ordered_json>& properties = std::nullopt,
                                 const std::optional<std::string>& category = std::nullopt,
                                 const std::optional<std::vector<AnalyticsProvider>>& providers = std::nullopt,
                                 const std::optional<std::string>& extra = std::nullopt);
    static void ShowGDPRSettings();

private:
    static const nlohmann::json* Record(const char* typeName);
};

template <class T>
std::optional<T> Halyard::GetItem() {
    const nlohmann::json* j = Record(T::kTypeName);
    if (!j) return std::nullopt;
    T value{};
    eng::LoadContext ctx;
    ctx.file = "publisher configuration";
    ctx.where.push_back(T::kTypeName);
    if (!eng::Serializer<T>::Load(value, *j, ctx)) {
        eng::Log::Warning("remote record ignored: " + ctx.error);
        return std::nullopt;
    }
    return value;
}
