// Interstitial pacing rules of the publisher's ad module. Once set, interstitials requested
// without ignoring conditions are skipped (their callback still runs) until the rules allow.
#pragma once
#include "game/publisher/PublisherServices.h"

class AdsManager {
public:
    static void SetInterstitialAdsDisplayConditions(double beforeFirst, double beforeFirstInRun, double between,
                                                    double mostGamesBetween, double afterRewarded, double afterAppOpen) {
        PublisherServices::Current().conditions =
            InterstitialConditions{beforeFirst, beforeFirstInRun, between, mostGamesBetween, afterRewarded, afterAppOpen};
    }
};
