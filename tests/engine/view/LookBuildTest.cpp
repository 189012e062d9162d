// The look the scene asks for reaches the frame: a Sky's settings record paints the gradient,
// sets fog and shadow reach and gives unnamed meshes its default material; a renderer's own
// material record wins; blob shadow casters stand a disc on the ground the probe finds.
#include "ViewTestWorld.h"

#include <nlohmann/json.hpp>

#include "engine/core/SceneIO.h"
#include "engine/view/FrameBuilder.h"
#include "engine/view/Sky.h"
#include "engine/view/ViewTypes.h"

namespace eng::testing {
namespace {

class LookBuild : public ViewWorld {
protected:
    // The types are registered in the constructor, so they are known before a test body builds a
    // scene that names its components by type.
    LookBuild() { RegisterViewTypes(); }

    // Builds the scene into the fixture's engine. ASSERT_TRUE needs a function that returns void,
    // and a failure ends this helper, not the test that called it.
    void Build(const char* json) {
        const BuildResult built = BuildScene(engine, nlohmann::json::parse(json), "look-test.json");
        ASSERT_TRUE(built.ok) << built.error;
    }
};

TEST_F(LookBuild, SkyRecordSetsBackdropFogAndDefaultMaterialAndRecordsOverrideIt) {
    Build(R"({"objects": [
      {"name": "Theme", "components": [{"type": "Sky", "settings": "data/sky/Meadow.json"}]},
      {"name": "Plain", "components": [{"type": "MeshRenderer", "mesh": "Box"}]},
      {"name": "Coin", "components": [{"type": "MeshRenderer", "mesh": "Box", "material": "data/materials/Toon.json",
                                       "castShadows": false}]}]})");
    FrameBuilder builder;
    render::FrameDesc frame;
    builder.Build(engine, frame);
    std::string error;
    // The expected values come from the same record the scene names, so the theme can be retuned
    // without touching this test.
    auto sky = engine.assets.LoadRecord<SkySettings>("data/sky/Meadow.json", &error);
    ASSERT_TRUE(sky) << error;
    EXPECT_TRUE(frame.sky.enabled);
    EXPECT_FLOAT_EQ(frame.sky.top.b, sky->topColor.b);
    EXPECT_FLOAT_EQ(frame.clearColour.r, sky->horizonColor.r) << "what shows past the sky's edge is its horizon";
    EXPECT_FLOAT_EQ(frame.fogStart, sky->fogStart);
    EXPECT_FLOAT_EQ(frame.fogEnd, sky->fogEnd);
    EXPECT_FLOAT_EQ(frame.shadowDistance, sky->shadowDistance);
    ASSERT_EQ(frame.meshes.size(), 2u);
    // The default material is checked before the next line reads through it.
    ASSERT_TRUE(sky->defaultMaterial);
    // The record and the renderer each have their own shading type; the cast compares them by
    // number, so the values of the two must keep matching.
    EXPECT_EQ(frame.meshes[0].material.shading, static_cast<render::Shading>(sky->defaultMaterial->shading));
    EXPECT_TRUE(frame.meshes[0].castsShadow);
    auto toon = engine.assets.LoadRecord<Material>("data/materials/Toon.json", &error);
    ASSERT_TRUE(toon) << error;
    // If both materials had the same shading, the check on the coin would pass even with the
    // default in place of its own.
    ASSERT_NE(toon->shading, sky->defaultMaterial->shading) << "the fixture needs two different materials";
    EXPECT_EQ(frame.meshes[1].material.shading, static_cast<render::Shading>(toon->shading));
    EXPECT_FLOAT_EQ(frame.meshes[1].material.specular, toon->specular);
    EXPECT_FALSE(frame.meshes[1].castsShadow);

    // Without the Sky: flat background, no fog, plain Lambert for the unnamed mesh.
    engine.world.Find("Theme")->SetActive(false);
    builder.Build(engine, frame);
    EXPECT_FALSE(frame.sky.enabled);
    // A fog end that is not beyond its start stands for no fog. The frame is reused, so the values
    // from the Sky have to be replaced.
    EXPECT_LE(frame.fogEnd, frame.fogStart);
    EXPECT_EQ(frame.meshes[0].material.shading, render::Shading::Lambert);
}

TEST_F(LookBuild, BadMaterialOrSkyRecordFailsNamingTheField) {
    // This calls BuildScene directly, because the fixture's Build treats a failed scene as a test
    // failure and here the failure is the expected result.
    const BuildResult built = BuildScene(engine, nlohmann::json::parse(R"({"objects": [
      {"name": "Thing", "components": [{"type": "MeshRenderer", "material": "data/materials/NoSuch.json"}]}]})"),
                                         "look-bad.json");
    EXPECT_FALSE(built.ok);
    EXPECT_NE(built.error.find("material"), std::string::npos) << built.error;
}

TEST_F(LookBuild, BlobShadowStandsOnTheGroundUnderItsCasterAndGrowsWithHeight) {
    Build(R"({"objects": [
      {"name": "Low", "position": [0, 1, 0], "components": [{"type": "MeshRenderer", "blobShadow": 0.5}]},
      {"name": "High", "position": [4, 6, 0], "components": [{"type": "MeshRenderer", "blobShadow": 0.5}]},
      {"name": "Prop", "position": [8, 1, 0], "components": [{"type": "MeshRenderer"}]}]})");
    FrameBuilder builder;
    render::FrameDesc frame;
    builder.Build(engine, frame);
    EXPECT_TRUE(frame.blobShadows.empty()) << "no ground probe, no blob";
    builder.groundProbe = [](const Vec3& from, int, Vec3& point, Vec3& normal) {
        point = {from.x, 0, from.z};
        normal = {0, 1, 0};
        return true;
    };
    builder.Build(engine, frame);
    // Three meshes but two blobs: Prop sets no blobShadow and so casts none.
    ASSERT_EQ(frame.blobShadows.size(), 2u);
    const render::BlobShadowDraw &low = frame.blobShadows[0], &high = frame.blobShadows[1];
    EXPECT_EQ(low.position, glm::vec3(0, 0, 0));
    EXPECT_EQ(high.position, glm::vec3(4, 0, 0));
    // Both casters ask for the same 0.5, so the difference comes only from their heights, 1 and 6
    // above the ground.
    EXPECT_GT(high.radius, low.radius) << "a higher body casts a wider, fainter blob";
    EXPECT_LT(high.strength, low.strength);
    // A probe that returns false leaves point and normal unset, so the builder must go by the
    // result and drop the blobs of the previous build.
    builder.groundProbe = [](const Vec3&, int, Vec3&, Vec3&) { return false; };
    builder.Build(engine, frame);
    EXPECT_TRUE(frame.blobShadows.empty()) << "nothing below: no blob";
}

}  // namespace
}  // namespace eng::testing
