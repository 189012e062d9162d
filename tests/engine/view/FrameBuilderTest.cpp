// FrameBuilder: the world becomes a frame description with the main camera's view, the light,
// one draw per visible mesh and label, and the items the hooks add.
#include "ViewTestWorld.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/view/FrameBuilder.h"

namespace eng::testing {
namespace {

using FrameBuilderTest = ViewWorld;

// Compares two matrices element by element; glm indexes the column first, then the row. EXPECT
// lets the loop go on after a mismatch, so one run reports every element that differs.
void ExpectMatNear(const Mat4& a, const Mat4& b) {
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) EXPECT_NEAR(a[c][r], b[c][r], 1e-5) << "column " << c << " row " << r;
}

TEST_F(FrameBuilderTest, CameraLightAndBoxBecomeTheFrame) {
    Camera* cam = AddCamera({0, 3, -8}, {15, 10, 0});
    cam->fieldOfView = 50;
    cam->nearClipPlane = 0.5f;
    cam->farClipPlane = 200;
    cam->backgroundColor = {0.1f, 0.2f, 0.3f, 1};
    Light* sun = AddLight({50, -30, 0});
    sun->color = {1, 0.9f, 0.8f, 1};
    sun->intensity = 0.7f;
    sun->ambientColor = {0.2f, 0.25f, 0.3f, 1};

    // A box under a moved, turned and scaled parent: the draw takes the whole chain.
    GameObject* holder = engine.world.CreateObject("Holder");
    holder->transform.SetPosition({1, 0, 2});
    holder->transform.SetEulerAngles({0, 90, 0});
    holder->transform.SetLocalScale({2, 2, 2});
    // The box is made under the holder first and then gets its local offset and scale, the same
    // two values that end the expected product below.
    MeshRenderer* box = AddMesh(MeshKind::Box, {0, 0, 0}, {0.9f, 0.3f, 0.2f, 1}, holder);
    box->transform().SetLocalPosition({1, 0.5f, 0});
    box->transform().SetLocalScale({1, 3, 1});

    FrameBuilder builder;
    render::FrameDesc frame;
    builder.Build(engine, frame);

    ASSERT_EQ(frame.meshes.size(), 1u);
    const render::MeshDraw& d = frame.meshes[0];
    EXPECT_EQ(d.kind, render::MeshKind::Box);
    // The box names no texture, and the draw says so with -1.
    EXPECT_EQ(d.textureId, -1);
    EXPECT_EQ(d.colour, Vec4(0.9f, 0.3f, 0.2f, 1));
    // Local +X of the parent points along world -Z after a 90 degree turn about Y, doubled.
    Mat4 expected = glm::translate(Mat4(1), Vec3(1, 0, 2)) * glm::mat4_cast(EulerToQuat({0, 90, 0})) *
                    glm::scale(Mat4(1), Vec3(2)) * glm::translate(Mat4(1), Vec3(1, 0.5f, 0)) *
                    glm::scale(Mat4(1), Vec3(1, 3, 1));
    ExpectMatNear(d.model, expected);
    // The box's centre by hand: local (1, 0.5, 0) doubled is (2, 1, 0), the turn about Y makes it
    // (0, 1, -2), and the holder's position (1, 0, 2) brings it to (1, 1, 0).
    EXPECT_NEAR(glm::length(Vec3(d.model[3]) - Vec3(1, 1, 0)), 0, 1e-5);

    EXPECT_EQ(frame.camera.position, Vec3(0, 3, -8));
    // A quaternion and its negative are the same rotation, so the dot product may come out as 1 or
    // -1; the absolute value accepts both.
    EXPECT_NEAR(glm::abs(glm::dot(frame.camera.rotation, EulerToQuat({15, 10, 0}))), 1, 1e-6);
    EXPECT_FLOAT_EQ(frame.camera.fovDeg, 50);
    EXPECT_FLOAT_EQ(frame.camera.nearPlane, 0.5f);
    EXPECT_FLOAT_EQ(frame.camera.farPlane, 200);
    EXPECT_EQ(frame.clearColour, Vec4(0.1f, 0.2f, 0.3f, 1));

    // The light's direction is the way its object faces, not the way back towards the light.
    EXPECT_NEAR(glm::length(frame.light.direction - sun->transform().Forward()), 0, 1e-6);
    // The frame keeps only red, green and blue of the light's colours; the component's alpha is
    // dropped.
    EXPECT_EQ(frame.light.colour, Vec3(1, 0.9f, 0.8f));
    EXPECT_FLOAT_EQ(frame.light.intensity, 0.7f);
    EXPECT_EQ(frame.light.ambient, Vec3(0.2f, 0.25f, 0.3f));
}

TEST_F(FrameBuilderTest, OnlyActiveEnabledMeshesAndTheTaggedCameraCount) {
    // The untagged camera is created first on purpose: a builder that took the first camera it met
    // would fail the position check below.
    Camera* other = AddCamera({5, 5, 5}, {0, 0, 0}, "Untagged");
    Camera* main = AddCamera({0, 1, -4}, {0, 0, 0});
    AddMesh(MeshKind::Sphere, {0, 0, 0}, {0, 1, 0, 1});
    // A mesh can be off in two ways, by its component here and by its object on the next line. The
    // sphere is the only one of its kind, so the kind alone tells which mesh was left.
    AddMesh(MeshKind::Box, {1, 0, 0}, {1, 0, 0, 1})->SetEnabled(false);
    AddMesh(MeshKind::Box, {2, 0, 0}, {1, 0, 0, 1})->gameObject->SetActive(false);
    AddMesh(MeshKind::Model, {3, 0, 0}, {1, 0, 0, 1})->model = "models/none.obj";  // no renderer: no model

    FrameBuilder builder;
    render::FrameDesc frame;
    builder.Build(engine, frame);
    ASSERT_EQ(frame.meshes.size(), 1u);
    EXPECT_EQ(frame.meshes[0].kind, render::MeshKind::Sphere);
    EXPECT_EQ(frame.camera.position, main->transform().GetPosition());
    // Comparing with a default-made LightDesc, not a written number, keeps the test valid when the
    // default changes.
    EXPECT_EQ(frame.light.intensity, render::LightDesc{}.intensity) << "no light: the default sun";

    // Without a tagged camera the first active one serves; without any, the defaults.
    main->gameObject->SetActive(false);
    builder.Build(engine, frame);
    EXPECT_EQ(frame.camera.position, other->transform().GetPosition());
    other->SetEnabled(false);
    // The frame still holds the position (5, 5, 5) from the build before, so the defaults must be
    // written over it, not just left alone.
    builder.Build(engine, frame);
    EXPECT_EQ(frame.camera.position, render::CameraDesc{}.position);
}

TEST_F(FrameBuilderTest, LabelsAndHookItemsFollowTheSceneAndEveryFrameStartsAfresh) {
    AddCamera({0, 0, -5}, {0, 0, 0});
    GameObject* labelObject = engine.world.CreateObject("Label");
    labelObject->transform.SetPosition({0, 2, 1});
    labelObject->transform.SetLocalScale({2, 2, 2});
    auto* label = labelObject->AddComponent<TextMesh>();
    label->text = "Somersault";
    label->characterSize = 0.5f;
    label->height = 0.8f;
    label->color = {1, 1, 0, 1};

    FrameBuilder builder;
    // The hooks capture these two by reference; changing them further down changes what the same
    // hooks add and expect in the second build.
    int uiItems = 3;
    size_t labels = 1;
    std::vector<std::string> order;
    // Hooks run in the order they were added, and each one notes its name so that the order can be
    // checked.
    builder.extraBuilders.push_back([&](render::FrameDesc& f) {
        order.push_back("particles");
        f.particles.push_back({{0, 0, 3}, 0.2f, {1, 1, 1, 1}});
    });
    builder.extraBuilders.push_back([&](render::FrameDesc& f) {
        order.push_back("ui");
        EXPECT_EQ(f.texts3d.size(), labels) << "scene labels are in place before the hooks";
        for (int i = 0; i < uiItems; ++i) {
            // In the first build these items are new. The reset checks matter in the second, when
            // the item may still carry the long text and the size of 40 from the frame before.
            render::UiDraw& u = builder.AddUi(f);
            EXPECT_TRUE(u.text.empty()) << "a recycled item comes back reset";
            EXPECT_EQ(u.fontPx, render::UiDraw{}.fontPx);
            u.kind = render::UiKind::Text;
            u.text = "a score line long enough to live on the heap #" + std::to_string(i);
            u.fontPx = 40;
        }
        f.ui.push_back({});  // pushed directly, as a hook may
        f.ui.back().text = "direct";
    });

    render::FrameDesc frame;
    builder.Build(engine, frame);
    // This is checked after one build because the list is not cleared; a second build would add
    // both names again.
    EXPECT_EQ(order, (std::vector<std::string>{"particles", "ui"}));
    ASSERT_EQ(frame.texts3d.size(), 1u);
    EXPECT_EQ(frame.texts3d[0].text, "Somersault");
    EXPECT_EQ(frame.texts3d[0].position, Vec3(0, 2, 1));
    // The drawn height is the label's height times its character size times the object's scale:
    // 0.8 * 0.5 * 2 = 0.8.
    EXPECT_FLOAT_EQ(frame.texts3d[0].height, 0.8f * 0.5f * 2);
    EXPECT_EQ(frame.texts3d[0].colour, Vec4(1, 1, 0, 1));
    // Three items from AddUi and the one pushed directly, which comes last.
    ASSERT_EQ(frame.ui.size(), 4u);
    EXPECT_EQ(frame.ui[3].text, "direct");
    EXPECT_EQ(frame.particles.size(), 1u);

    // The second build asks for less than the first, into the same frame: one item and the direct
    // one make 2, so leftovers of the earlier 4 would show, and the hidden label must leave the
    // list.
    uiItems = 1;
    labels = 0;
    label->gameObject->SetActive(false);
    builder.Build(engine, frame);
    ASSERT_EQ(frame.ui.size(), 2u);
    EXPECT_EQ(frame.ui[0].text, "a score line long enough to live on the heap #0");
    EXPECT_EQ(frame.ui[0].fontPx, 40);
    EXPECT_TRUE(frame.texts3d.empty());
    EXPECT_EQ(frame.particles.size(), 1u) << "particles are rebuilt, not accumulated";
}

TEST(FrameBuilderScreen, ScreenPointsBecomeUiPixelsFromTheTopLeft) {
    EngineConfig cfg;
    cfg.loadProject = false;
    Engine engine(cfg);
    engine.app.screenWidth = 1080;
    engine.app.screenHeight = 1920;
    FrameBuilder builder;
    // Screen points count y up from the bottom and UI pixels count it down from the top, so the
    // screen's top edge, y 1920, becomes 0.
    EXPECT_EQ(builder.ScreenToUi(engine, {100, 1920}), glm::vec2(100, 0));
    builder.windowPixelsPerScreenPixel = 0.5f;
    // The flip comes with the scale: 100 * 0.5 = 50 across, and (1920 - 20) * 0.5 = 950 down.
    EXPECT_EQ(builder.ScreenToUi(engine, {100, 20}), glm::vec2(50, 950));
}

}  // namespace
}  // namespace eng::testing
