// WindowHost: the game's presentation on a real (or offscreen) window. It owns the Window, the
// Renderer, a FrameBuilder and the reused FrameDesc. Each frame the runner pumps the window's
// events into the engine (pointer and keys in screen pixels with the origin bottom-left, the
// screen size as the drawable size, a close request as quitRequested), runs the engine frame,
// then renders the world and presents it.
//
//   WindowHost host;
//   if (host.Open(engine)) host.Run(engine, {.screenshotPath = "shot.png", .screenshotAt = 2});
//
// Headless screenshots use the same host offscreen without touching input or the screen size:
//   WindowHost shot;  shot.Open(engine, WindowHostOptions::Headless(engine));
//   ... run the engine to the wanted time ...;  shot.RenderScreenshot(engine, "shot.png");
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/FrameDesc.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/view/FrameBuilder.h"

namespace eng {

struct WindowHostOptions {
    int width = render::Window::kDefaultWidth;
    int height = render::Window::kDefaultHeight;
    bool offscreen = false;        // forced when there is no display
    bool driveEngine = true;       // feed input, screen size and quit into the engine
    std::string title = "Somersault";
    render::RendererOptions renderer;

    // Offscreen at the engine's current screen size, leaving input and screen size alone, so a
    // headless run renders exactly the layout it simulates.
    static WindowHostOptions Headless(const Engine& engine);
};

struct WindowRunOptions {
    double maxSeconds = 0;          // 0: until the window is closed or the game quits
    std::string screenshotPath;     // written once unscaled time reaches screenshotAt
    double screenshotAt = 0;
    bool quitAfterScreenshot = false;
    double maxFrameSeconds = 0.1;   // longest real frame handed to the engine (a stall, a drag)
};

class WindowHost {
public:
    WindowHost() = default;
    ~WindowHost();
    WindowHost(const WindowHost&) = delete;
    WindowHost& operator=(const WindowHost&) = delete;

    render::Status Open(Engine& engine, const WindowHostOptions& options = {});
    void Close();
    bool IsOpen() const { return window.IsOpen(); }
    bool IsOffscreen() const { return window.IsOffscreen(); }

    // Window events into engine.input and engine.app; call before engine.Frame().
    void PumpEvents(Engine& engine);
    // Builds the frame from the world and renders it into the renderer's framebuffer.
    void Render(Engine& engine);
    void Present();
    // Writes the last rendered frame as a PNG.
    bool Screenshot(const std::string& path, std::string* error = nullptr);
    // Render() then Screenshot(): what a headless run does at the screenshot time.
    bool RenderScreenshot(Engine& engine, const std::string& path, std::string* error = nullptr);

    // The window loop: pump, engine frame (real frame time), render, present, until quit.
    // Returns false when the screenshot was asked for and could not be written.
    bool Run(Engine& engine, const WindowRunOptions& run = {});

    FrameBuilder& Builder() { return builder; }
    render::Renderer* GetRenderer() { return renderer.get(); }  // null until opened
    render::Window& GetWindow() { return window; }
    const render::FrameDesc& LastFrame() const { return frame; }

private:
    void UpdateScreenSize(Engine& engine);
    // The graphics fields of the engine's device description, from the GL context.
    void DescribeGraphics(Engine& engine);
    Vec2 ToScreen(float x, float y) const;

    // The window is declared first so it goes last: its GL context owns the renderer's objects.
    render::Window window;
    std::unique_ptr<render::Renderer> renderer;
    FrameBuilder builder;
    render::FrameDesc frame;
    std::vector<render::WindowEvent> events;
    bool driveEngine = true;
    float toScreenX = 1, toScreenY = 1;  // drawable pixels per window pixel
    int drawableHeight = 0;
};

}  // namespace eng
