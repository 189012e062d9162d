// Building the draw list and handling the pointer again for an unchanged UI performs no heap
// allocation: the frame loop must not allocate once a level runs.
// GCC pairs the replaced operator new with the library's inlined deletes and warns about a
// mismatch that is not there: both sides here go through malloc and free.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include <atomic>
#include <cstdlib>
#include <new>

#include "UiTestWorld.h"

namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};

void* Counted(std::size_t size) {
    if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) { return Counted(size); }
void* operator new[](std::size_t size) { return Counted(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Counted(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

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
