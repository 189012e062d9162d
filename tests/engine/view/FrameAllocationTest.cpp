// Steady frames must not allocate: building the same scene again, labels and UI texts longer
// than the small-string buffer included, performs no heap allocation.
// GCC pairs the replaced operator new with the library's inlined deletes and warns about a
// mismatch that is not there: both sides here go through malloc and free.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include "ViewTestWorld.h"

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/view/FrameBuilder.h"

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

namespace eng::testing {
namespace {

using FrameAllocationTest = ViewWorld;

TEST_F(FrameAllocationTest, RebuildingTheSameSceneDoesNotAllocate) {
    AddCamera({0, 2, -6}, {10, 0, 0});
    AddLight({50, 30, 0});
    for (int i = 0; i < 30; ++i) AddMesh(static_cast<MeshKind>(i % 5), {i % 6, i / 6, 0}, {0.5f, 0.5f, 0.5f, 1});
    for (const char* text : {"Somersault", "a label much longer than any small-string buffer", "+100"}) {
        auto* label = engine.world.CreateObject("Label")->AddComponent<TextMesh>();
        label->text = text;
    }
    FrameBuilder builder;
    const std::string longLine = "PERFECT LANDING! a banner longer than the small-string buffer";
    builder.extraBuilders.push_back([&](render::FrameDesc& f) {
        for (int i = 0; i < 20; ++i) f.particles.push_back({{0, 0, 2}, 0.1f, {1, 1, 1, 1}});
        for (int i = 0; i < 4; ++i) builder.AddUi(f).text = longLine;
    });

    render::FrameDesc frame;
    for (int i = 0; i < 3; ++i) builder.Build(engine, frame);  // the lists reach their size
    allocations = 0;
    counting = true;
    for (int i = 0; i < 20; ++i) builder.Build(engine, frame);
    counting = false;
    EXPECT_EQ(allocations.load(), 0);
    EXPECT_EQ(frame.meshes.size(), 30u);
    EXPECT_EQ(frame.texts3d.size(), 3u);
    EXPECT_EQ(frame.ui.size(), 4u);
    EXPECT_EQ(frame.ui[3].text, longLine);
}

}  // namespace
}  // namespace eng::testing
