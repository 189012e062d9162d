// The publisher substitute's configuration: cohort, cohort list, how simulated ads behave, the
// remote records and the device language. Three layers, each overriding the one before: the
// defaults shipped in assets/data/publisher.json, a publisher.json in the data folder, and
// overrides given at run time (command-line flags, tests). Layers are merged key by key.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace eng {
class Engine;
}

enum class RewardedBehaviour { Completes, ClosedEarly, Unavailable };
enum class InterstitialBehaviour { Shown, Unavailable };

struct PublisherConfig {
    std::optional<std::string> cohort;  // none: the player is in no cohort
    std::vector<std::string> cohorts;
    RewardedBehaviour rewardedVideo = RewardedBehaviour::Completes;
    InterstitialBehaviour interstitial = InterstitialBehaviour::Shown;
    double adSeconds = 2.0;    // how long a simulated ad lasts, real seconds
    double initSeconds = 0.0;  // how long the services take to become ready, real seconds
    std::string language = "English";
    nlohmann::json records = nlohmann::json::object();  // remote records by type name

    // Builds the configuration from the three layers; problems are logged and the layer skipped.
    static PublisherConfig Load(eng::Engine& engine, const nlohmann::json& overrides);
    // Reads one merged JSON document; unknown values are logged and keep their defaults.
    static PublisherConfig FromJson(const nlohmann::json& j);
};
