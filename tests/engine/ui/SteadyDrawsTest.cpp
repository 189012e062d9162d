// Building the draw list and handling the pointer again for an unchanged UI performs no heap
// allocation: the frame loop must not allocate once a level runs.

#include <atomic>
#include <cstdlib>
#include <new>

#include "UiTestWorld.h"

#include "support/AllocationCounter.h"

namespace uitest {
namespace {

TEST_F(UiWorld, SteadyFramesAndDrawListsDoNotAllocate) {
    GameObject* canvas = MakeCanvas();
    canvas->AddComponent<CanvasGroup>()->alpha = 0.9f;
    for (int i = 0; i < 20; ++i) {
        GameObject* row = MakeImage("Row", canvas, {0, 80.0f * static_cast<float>(i) - 800}, {600, 70});
        row->AddComponent<Button>();
        auto* label = MakeRect("Label", row, {0, 0}, {580, 60})->AddComponent<Text>();
        label->text = "a label long enough to live on the heap, and wrapped over lines";
        label->raycastTarget = false;
    }
    ui.measureText = [](std::string_view t, float size) { return static_cast<float>(t.size()) * size * 0.5f; };
    std::vector<render::UiDraw> draws;
    for (int i = 0; i < 3; ++i) {
        MoveTo({540.0f, 300.0f + 100.0f * static_cast<float>(i)});
        ui.BuildDraws(draws, 1080, 1920);
    }
    const size_t items = draws.size();

    allocations = 0;
    counting = true;
    for (int i = 0; i < 3; ++i) {
        engine.input.QueuePointerMove({540.0f, 300.0f + 100.0f * static_cast<float>(i)});
        ui.PreUpdate();
        ui.BuildDraws(draws, 1080, 1920);
    }
    counting = false;
    EXPECT_EQ(allocations.load(), 0);
    EXPECT_EQ(draws.size(), items);
    EXPECT_GT(items, 40u);
}

}  // namespace
}  // namespace uitest
