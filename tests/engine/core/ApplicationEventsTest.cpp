#include <gtest/gtest.h>

#include "engine/core/Engine.h"

namespace {

// Services that are not scene components hear the quit and focus changes through the
// application's own notifications.
TEST(ApplicationEvents, QuitComesOnceAndFocusChangesComeEachTime) {
    eng::EngineConfig cfg;
    cfg.loadProject = false;
    eng::Engine engine(cfg);
    int quits = 0;
    std::vector<bool> focus;
    engine.app.quitting.Subscribe([&] { ++quits; });
    engine.app.focusChanged.Subscribe([&](bool f) { focus.push_back(f); });
    engine.SetFocus(false);
    engine.SetFocus(true);
    engine.Shutdown();
    engine.Shutdown();
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(focus, (std::vector<bool>{false, true}));
}

}  // namespace
