// Steady frames must not allocate: building the same scene again, labels and UI texts longer
// than the small-string buffer included, performs no heap allocation.

#include "ViewTestWorld.h"

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/view/FrameBuilder.h"

#include "support/AllocationCounter.h"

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
