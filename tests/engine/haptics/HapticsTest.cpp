/*
 * Checks that each haptic impulse goes two ways, as a "haptic" trace event and as a call to the
 * device function, and that the hapticsMuted preference silences both. The fixture records the two
 * paths in separate lists, so a test can compare their content and order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/haptics/Haptics.h"

namespace haptictest {
namespace {

using namespace eng;

class HapticsTest : public ::testing::Test {
protected:
    static EngineConfig Bare() {
        EngineConfig cfg;
        cfg.loadProject = false;
        return cfg;
    }
    Engine engine{Bare()};
    // Refers to the system inside engine, so engine must be declared, and thereby constructed,
    // first.
    Haptics& haptics = engine.AddSystem<Haptics>(engine);
    std::vector<std::string> kinds;
    std::vector<HapticKind> played;

    void SetUp() override {
        engine.trace.listeners.Subscribe([this](std::string_view event, const nlohmann::ordered_json& line) {
            // The listener receives other events too; at() throws when a key is absent, so the
            // name is tested first.
            if (event == "haptic") kinds.push_back(line.at("kind").get<std::string>());
        });
        haptics.device = [this](HapticKind k) { played.push_back(k); };
    }
    void PlayAll() {
        Haptics* h = Haptics::Current();
        ASSERT_EQ(h, &haptics);
        h->LightImpact();
        h->MediumImpact();
        h->Success();
        h->Vibrate();
    }
};

TEST_F(HapticsTest, EveryImpulseIsTracedWithItsKindAndReachesTheDevice) {
    PlayAll();
    EXPECT_EQ(kinds, (std::vector<std::string>{"light", "medium", "success", "vibrate"}));
    EXPECT_EQ(played, (std::vector<HapticKind>{HapticKind::Light, HapticKind::Medium, HapticKind::Success, HapticKind::Vibrate}));
}

TEST_F(HapticsTest, NothingPlaysWhileMutedAndOnlyOneMutes) {
    engine.prefs.SetInt("hapticsMuted", 1);
    PlayAll();
    EXPECT_TRUE(kinds.empty());
    EXPECT_TRUE(played.empty());
    for (int other : {0, 2}) {
        engine.prefs.SetInt("hapticsMuted", other);
        haptics.Success();
    }
    // One Success for 0 and one for 2: only the exact value 1 mutes, not just any nonzero number.
    EXPECT_EQ(kinds.size(), 2u);
}

}  // namespace
}  // namespace haptictest
