// Counters the publisher's analytics keep across launches: app launches (one per run of the
// game), finished games, the last level reported and interstitials shown. The substitute keeps
// them in the saved settings under its own "Halyard." keys.
#pragma once
#include "game/publisher/PublisherServices.h"

class AnalyticsStorageHelper {
public:
    static AnalyticsStorageHelper& Instance() {
        static AnalyticsStorageHelper helper;  // stateless: every read goes to the current engine
        return helper;
    }
    int GetAppLaunchCount() const { return Read(PublisherServices::kLaunchKey); }
    int GetGameCount() const { return Read(PublisherServices::kGameKey); }
    int GetCurrentLevel() const { return Read(PublisherServices::kLevelKey); }
    int GetShowInterstitialCount() const { return Read(PublisherServices::kInterstitialKey); }

private:
    static int Read(const char* key) { return PublisherServices::Current().engine.prefs.GetInt(key); }
};
