/*
 * Ties a window, a renderer and the frame builder to an engine. Open brings the window up first
 * and the renderer second, and Close takes them down in reverse. Run then repeats events, engine
 * frame, render, optional screenshot and present. The driveEngine flag taken at Open decides who
 * rules the screen: when set, the window's input and drawable size go into the engine; when clear,
 * the engine keeps its own size and only the UI scale is adapted. A null renderer makes the
 * drawing calls do nothing.
 */
#include "engine/view/WindowHost.h"

#include <algorithm>
#include <chrono>

#include "engine/quality/QualitySystem.h"
#include "engine/render/GraphicsInfo.h"

namespace eng {

WindowHostOptions WindowHostOptions::Headless(const Engine& engine) {
    WindowHostOptions o;
    // The floor of 1 turns a zero or negative engine screen size into a request for a window one
    // pixel wide or high.
    o.width = std::max(1, engine.app.screenWidth);
    o.height = std::max(1, engine.app.screenHeight);
    o.offscreen = true;
    o.driveEngine = false;
    return o;
}

WindowHost::~WindowHost() { Close(); }

render::Status WindowHost::Open(Engine& engine, const WindowHostOptions& options) {
    if (window.IsOpen()) return render::Status::Fail("window host: already open");
    if (render::Status st = window.Open(options.width, options.height, options.offscreen, options.title); !st) return st;
    renderer = std::make_unique<render::Renderer>();
    if (render::Status st = renderer->Init(window, options.renderer); !st) {
        // Drops the half-built renderer and the window, so that a later Open is not refused as
        // already open.
        Close();
        return st;
    }
    builder.renderer = renderer.get();
    // Must be set before UpdateScreenSize, which reads it to decide whether the engine's screen
    // size may be overwritten.
    driveEngine = options.driveEngine;
    events.reserve(64);
    UpdateScreenSize(engine);
    if (driveEngine) DescribeGraphics(engine);
    return render::Status::Ok();
}

void WindowHost::DescribeGraphics(Engine& engine) {
    // Only the game's own window knows the device it runs on (a headless screenshot's offscreen
    // context is not the device the run poses as).
    QualitySystem* quality = engine.GetSystem<QualitySystem>();
    if (!quality) return;
    const render::GraphicsInfo g = render::QueryGraphicsInfo();
    DeviceInfo& d = quality->device;
    // An empty name leaves the device name as it was, while the fields below are overwritten
    // either way.
    if (!g.deviceName.empty()) d.graphicsDeviceName = g.deviceName;
    d.graphicsMemoryMB = g.memoryMB;
    d.graphicsMultiThreaded = g.multiThreaded;
    d.graphicsShaderLevel = g.shaderLevel;
}

void WindowHost::Close() {
    // The builder's borrowed pointer is cleared before the renderer it points to is destroyed, and
    // the window closes last because the renderer's objects live in its GL context.
    builder.renderer = nullptr;
    builder.ForgetAssets();
    renderer.reset();
    window.Close();
}

void WindowHost::UpdateScreenSize(Engine& engine) {
    int ww = 0, wh = 0, dw = 0, dh = 0;
    window.Size(ww, wh);
    window.DrawableSize(dw, dh);
    // A window without area keeps the previous scales, which also avoids a division by zero below.
    if (ww <= 0 || wh <= 0 || dw <= 0 || dh <= 0) return;
    // A window 800 wide with a drawable 1600 wide gives a scale of 2.
    toScreenX = static_cast<float>(dw) / static_cast<float>(ww);
    toScreenY = static_cast<float>(dh) / static_cast<float>(wh);
    drawableHeight = dh;
    if (!driveEngine) {
        // The engine keeps its simulated screen; UI laid out for it is scaled to this window.
        builder.windowPixelsPerScreenPixel = engine.app.screenWidth > 0 ? static_cast<float>(ww) / static_cast<float>(engine.app.screenWidth) : 1.0f;
        return;
    }
    // The engine's screen is the drawable here, so at a scale of 2 one screen pixel covers half a
    // window pixel.
    builder.windowPixelsPerScreenPixel = 1.0f / toScreenX;
    engine.app.screenWidth = dw;
    engine.app.screenHeight = dh;
}

Vec2 WindowHost::ToScreen(float x, float y) const {
    // Window y grows downward and screen y upward. With scales of 2 and a drawable height of 1200,
    // window point (10, 100) becomes (20, 1000).
    return {x * toScreenX, static_cast<float>(drawableHeight) - y * toScreenY};
}

void WindowHost::PumpEvents(Engine& engine) {
    if (!window.IsOpen()) return;
    events.clear();
    // Events are polled even when driveEngine is off; they are then dropped unread.
    window.PollEvents(events);
    if (!driveEngine) return;
    Input& input = engine.input;
    for (const render::WindowEvent& e : events) {
        using T = render::WindowEventType;
        switch (e.type) {
            case T::Quit: engine.app.quitRequested = true; break;
            // Applied in event order, so pointer events later in the same batch are mapped with
            // the new scale and height.
            case T::Resize: UpdateScreenSize(engine); break;
            case T::MouseMove: input.QueuePointerMove(ToScreen(e.x, e.y)); break;
            // The left button and the first finger are the one pointer the game reads.
            case T::MouseDown:
                if (e.pointer == 1) input.QueuePointerDown(ToScreen(e.x, e.y));
                break;
            case T::MouseUp:
                if (e.pointer == 1) input.QueuePointerUp(ToScreen(e.x, e.y));
                break;
            case T::TouchDown:
                if (e.pointer == 0) input.QueuePointerDown(ToScreen(e.x, e.y));
                break;
            case T::TouchUp:
                if (e.pointer == 0) input.QueuePointerUp(ToScreen(e.x, e.y));
                break;
            case T::TouchMove:
                if (e.pointer == 0) input.QueuePointerMove(ToScreen(e.x, e.y));
                break;
            case T::KeyDown: input.QueueKey(e.key); break;
        }
    }
}

void WindowHost::Render(Engine& engine) {
    if (!renderer) return;
    builder.Build(engine, frame);
    renderer->Render(frame);
}

void WindowHost::Present() {
    if (renderer) renderer->Present();
}

bool WindowHost::Screenshot(const std::string& path, std::string* error) {
    if (!renderer) {
        if (error) *error = "screenshot '" + path + "': no window is open";
        return false;
    }
    return renderer->SaveScreenshotPNG(path, error);
}

bool WindowHost::RenderScreenshot(Engine& engine, const std::string& path, std::string* error) {
    Render(engine);
    return Screenshot(path, error);
}

bool WindowHost::Run(Engine& engine, const WindowRunOptions& run) {
    using Clock = std::chrono::steady_clock;
    bool shotPending = !run.screenshotPath.empty();
    bool ok = true;
    const double start = engine.time.unscaledTime;
    auto last = Clock::now();
    if (!window.IsOffscreen()) engine.app.urlOpener = [](const std::string& url) { return render::Window::OpenUrl(url); };
    while (window.IsOpen() && !engine.app.quitRequested) {
        PumpEvents(engine);
        auto now = Clock::now();
        double dt = std::chrono::duration<double>(now - last).count();
        last = now;
        // With the default options a two-second stall advances the engine by 0.1 s, and the lower
        // bound keeps the step above zero. The clamp needs maxFrameSeconds to be at least 1e-4.
        engine.Frame(std::clamp(dt, 1e-4, run.maxFrameSeconds));
        Render(engine);
        // The small margin forgives rounding in the summed clock. screenshotAt is compared with
        // the engine's absolute unscaled time, whereas maxSeconds below counts from the start of
        // this run.
        if (shotPending && engine.time.unscaledTime + 1e-9 >= run.screenshotAt) {
            shotPending = false;
            std::string error;
            if (Screenshot(run.screenshotPath, &error)) {
                Log::Info("screenshot written to " + run.screenshotPath);
            } else {
                Log::Error(error);
                ok = false;
            }
            // The loop tests this flag only at its top, so the current frame is still presented.
            if (run.quitAfterScreenshot) engine.app.quitRequested = true;
        }
        Present();
        if (run.maxSeconds > 0 && engine.time.unscaledTime - start >= run.maxSeconds) break;
    }
    return ok;
}

}  // namespace eng
