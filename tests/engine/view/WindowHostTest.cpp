// WindowHost offscreen: the world rendered through the real renderer, window input fed into the
// engine in screen pixels (origin bottom-left), and screenshots written as PNGs.
#include "ViewTestWorld.h"

#include <SDL.h>

#include <filesystem>

#include "engine/render/Image.h"
#include "engine/view/WindowHost.h"

namespace eng::testing {
namespace {

// The two sizes differ so that swapping width and height, or flipping y with the wrong one,
// changes the expected numbers.
constexpr int kWidth = 120;
constexpr int kHeight = 200;

class WindowHostTest : public ViewWorld {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so no test runs against a host
    // that failed to open.
    void SetUp() override {
        WindowHostOptions options;
        options.width = kWidth;
        options.height = kHeight;
        options.offscreen = true;
        render::Status st = host.Open(engine, options);
        ASSERT_TRUE(st.ok) << "offscreen rendering is unavailable: " << st.message;
        host.PumpEvents(engine);  // drop whatever the window posted on opening
        engine.input.BeginFrame();
    }

    // A red box straight ahead of the camera on a blue sky, lit head-on with no ambient.
    void RedBoxScene() {
        // Camera and sun share the zero rotation, so light travels along the view direction and
        // strikes the face the camera sees. The box at z = 4 is in view, which puts forward along
        // +z. With black ambient, the red that is read back comes from the sun alone.
        Camera* cam = AddCamera({0, 0, 0}, {0, 0, 0});
        cam->backgroundColor = {0, 0, 1, 1};
        Light* sun = AddLight({0, 0, 0});
        sun->color = {1, 1, 1, 1};
        sun->ambientColor = {0, 0, 0, 1};
        AddMesh(MeshKind::Box, {0, 0, 4}, {1, 0, 0, 1});
    }

    // SDL copies the event into its queue, so passing the address of this by-value parameter is
    // fine.
    static void Push(SDL_Event e) { SDL_PushEvent(&e); }
    static SDL_Event Button(Uint32 type, int x, int y, Uint8 button) {
        SDL_Event e{};
        e.type = type;
        e.button.x = x;
        e.button.y = y;
        e.button.button = button;
        return e;
    }

    // Declared in the derived class, so it is destroyed before the engine it was opened with.
    WindowHost host;
};

TEST_F(WindowHostTest, RendersTheWorldAndSetsTheScreenSizeToTheDrawable) {
    // Nothing has been rendered yet, so these sizes come from opening the host in SetUp.
    EXPECT_EQ(engine.app.screenWidth, kWidth);
    EXPECT_EQ(engine.app.screenHeight, kHeight);
    RedBoxScene();
    host.Render(engine);
    render::Image img;
    ASSERT_TRUE(host.GetRenderer()->ReadPixels(img).ok);
    // Byte 0 is red and byte 2 is blue. The box is checked against loose bounds because its colour
    // passes through lighting, while the sky in the corner must match the background exactly.
    const std::uint8_t* centre = img.At(kWidth / 2, kHeight / 2);
    EXPECT_GT(centre[0], 200);
    EXPECT_LT(centre[2], 40) << "the centre shows the box, not the sky";
    const std::uint8_t* corner = img.At(0, 0);
    EXPECT_EQ(corner[2], 255);
    EXPECT_EQ(corner[0], 0);
}

TEST_F(WindowHostTest, LeftMouseAndFirstFingerDriveThePointerInScreenPixels) {
    Push(Button(SDL_MOUSEBUTTONDOWN, 30, 50, SDL_BUTTON_RIGHT));  // not the pointer
    Push(Button(SDL_MOUSEBUTTONDOWN, 30, 50, SDL_BUTTON_LEFT));
    host.PumpEvents(engine);
    engine.Frame(1.0 / 60);
    EXPECT_TRUE(engine.input.GetMouseButtonDown());
    // SDL counts y down from the top and the engine up from the bottom: y = 50 in a window 200
    // high becomes 150, and y = 0 below becomes 200.
    EXPECT_EQ(engine.input.MousePosition(), Vec2(30, kHeight - 50));

    Push(Button(SDL_MOUSEBUTTONUP, 40, 0, SDL_BUTTON_LEFT));
    host.PumpEvents(engine);
    engine.Frame(1.0 / 60);
    EXPECT_TRUE(engine.input.GetMouseButtonUp());
    EXPECT_EQ(engine.input.MousePosition(), Vec2(40, kHeight));

    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    // A nonzero id: the first finger is the first one to touch, not the one numbered 0.
    finger.tfinger.fingerId = 7;
    // Touch positions are fractions of the window, so x is 0.5 * 120 = 60 and y is (1 - 0.25) *
    // 200 = 150.
    finger.tfinger.x = 0.5f;
    finger.tfinger.y = 0.25f;
    Push(finger);
    host.PumpEvents(engine);
    engine.Frame(1.0 / 60);
    EXPECT_TRUE(engine.input.GetMouseButtonDown());
    EXPECT_EQ(engine.input.MousePosition(), Vec2(kWidth * 0.5f, kHeight * 0.75f));

    EXPECT_FALSE(engine.app.quitRequested);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    host.PumpEvents(engine);
    // No frame runs in between: pumping the event is enough to raise the flag.
    EXPECT_TRUE(engine.app.quitRequested);
}

TEST_F(WindowHostTest, ScreenshotWritesTheRenderedFrameAsPng) {
    RedBoxScene();
    const std::string path = (std::filesystem::temp_directory_path() / "somersault_windowhost_shot.png").string();
    // Clears a leftover from an earlier run, so the file loaded below must have been written by
    // this one.
    std::filesystem::remove(path);
    std::string error;
    ASSERT_TRUE(host.RenderScreenshot(engine, path, &error)) << error;
    render::Image back;
    ASSERT_TRUE(render::LoadPNG(path, back).ok);
    EXPECT_EQ(back.width, kWidth);
    EXPECT_EQ(back.height, kHeight);
    EXPECT_GT(back.At(kWidth / 2, kHeight / 2)[0], 200);
    std::filesystem::remove(path);

    host.Close();
    EXPECT_FALSE(host.Screenshot(path, &error));
    EXPECT_NE(error.find("no window"), std::string::npos);
}

}  // namespace
}  // namespace eng::testing
