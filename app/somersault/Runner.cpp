#include "app/somersault/Runner.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>
#include <iostream>

#include "app/somersault/LevelEntry.h"
#include "app/somersault/Modules.h"
#include "app/somersault/ScriptPlayer.h"
#include "engine/core/Engine.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Physics.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiSystem.h"
#include "engine/view/WindowHost.h"
#include "game/player/AutoPlayer.h"
#include "game/ui/ScreenAutoPlayer.h"
#include "game/publisher/Halyard.h"
#include "app/somersault/DeviceOverride.h"
#include "engine/quality/QualitySystem.h"

namespace somersault {

std::string PrefsAsJsonText(const eng::Prefs& prefs) {
    // Saved text is not always UTF-8 (an edited or damaged file): such bytes show as U+FFFD
    // rather than ending the dump with an exception.
    return prefs.ToJson().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

namespace {

int BadInput(const std::string& problem) {
    std::fprintf(stderr, "somersault: %s\n", problem.c_str());
    return 2;
}

int DumpPrefs(const std::string& dataDir) {
    eng::Prefs prefs;
    std::string err;
    if (!prefs.OpenReadOnly(dataDir, &err)) return BadInput(err);
    std::cout << PrefsAsJsonText(prefs) << std::endl;
    return 0;
}

// The publisher substitute's banner: a strip along the bottom of the screen while it is shown.
void AttachBanner(eng::Engine& engine, eng::WindowHost& host) {
    eng::FrameBuilder* builder = &host.Builder();
    builder->extraBuilders.push_back([&engine, builder](eng::render::FrameDesc& f) {
        if (!Halyard::IsBannerShown() || Halyard::IsAdShowing() || !engine.scenes.LoadFailure().empty()) return;
        const float k = builder->windowPixelsPerScreenPixel;
        const glm::vec2 size(engine.app.screenWidth * k, engine.app.screenHeight * k);
        const float h = size.y * Halyard::kBannerScreenFraction;
        eng::render::UiDraw& strip = builder->AddUi(f);
        strip.centre = {size.x * 0.5f, size.y - h * 0.5f};
        strip.size = {size.x, h};
        strip.colour = {0.12f, 0.12f, 0.14f, 1};
        eng::render::UiDraw& text = builder->AddUi(f);
        text.kind = eng::render::UiKind::Text;
        text.text = "Banner";
        text.centre = strip.centre;
        text.size = strip.size;
        text.fontPx = h * 0.45f;
        text.colour = {0.85f, 0.85f, 0.9f, 1};
    });
}

// Particles, the UI overlay and the simulated ad's panel join every drawn frame.
void AttachOverlays(eng::Engine& engine, eng::WindowHost& host) {
    eng::FrameBuilder* builder = &host.Builder();
    // Blob shadows stand on whatever solid lies under their caster.
    builder->groundProbe = [](const eng::Vec3& from, int casterLayer, eng::Vec3& point, eng::Vec3& normal) {
        eng::RaycastHit hit;
        const uint32_t mask = eng::Layers::kEverything & ~(1u << static_cast<unsigned>(casterLayer & 31));
        if (!eng::Physics::Raycast(from, eng::Vec3(0, -1, 0), 50.0f, mask, hit, eng::QueryTriggerInteraction::Ignore)) return false;
        point = hit.point;
        normal = hit.normal;
        return true;
    };
    builder->extraBuilders.push_back([&engine](eng::render::FrameDesc& f) {
        static std::vector<eng::ParticleVertex> scratch;
        for (eng::Component* c : engine.world.AllComponents()) {
            auto* ps = dynamic_cast<eng::ParticleSystem*>(c);
            if (!ps || !ps->IsActiveAndEnabled() || ps->ParticleCount() == 0) continue;
            scratch.resize(static_cast<size_t>(ps->ParticleCount()));
            int n = ps->GetParticles(scratch);
            for (int i = 0; i < n; ++i) f.particles.push_back({scratch[static_cast<size_t>(i)].position, scratch[static_cast<size_t>(i)].size, scratch[static_cast<size_t>(i)].color.ToVec4()});
        }
    });
    eng::UiSystem* ui = engine.GetSystem<eng::UiSystem>();
    // Text that fits its box is measured in the font it is drawn in; images draw their sprites.
    if (ui)
        if (eng::render::Renderer* renderer = host.GetRenderer()) {
            ui->measureText = [renderer](std::string_view text, float size) { return renderer->MeasureText(text, size); };
            ui->spriteLoader = [&engine, builder](const std::string& path) { return builder->TextureId(engine, path); };
            ui->fontLoader = [&engine, builder](const std::string& path) { return builder->FontId(engine, path); };
        }
    if (ui)
        builder->extraBuilders.push_back([&engine, ui, builder](eng::render::FrameDesc& f) {
            float k = builder->windowPixelsPerScreenPixel;
            ui->BuildDraws(f.ui, static_cast<int>(engine.app.screenWidth * k), static_cast<int>(engine.app.screenHeight * k));
        });
    // Whole-screen panels drawn over the game: the simulated ad, and a level that failed to load
    // (no game is left to show, so it says so over whatever is left).
    builder->extraBuilders.push_back([&engine, builder](eng::render::FrameDesc& f) {
        const std::string& failure = engine.scenes.LoadFailure();
        const bool ad = Halyard::IsAdShowing();
        if (!ad && failure.empty()) return;
        float k = builder->windowPixelsPerScreenPixel;
        glm::vec2 size(engine.app.screenWidth * k, engine.app.screenHeight * k);
        auto add = [&](eng::render::UiKind kind, const std::string& text, glm::vec2 centre, glm::vec2 box, float fontPx, glm::vec4 colour) {
            eng::render::UiDraw& d = builder->AddUi(f);
            d.kind = kind;
            d.text = text;
            d.centre = centre;
            d.size = box;
            d.fontPx = fontPx;
            d.colour = colour;
        };
        if (!failure.empty()) {
            add(eng::render::UiKind::Rect, "", size * 0.5f, size, 0, {0.25f, 0.05f, 0.05f, 1});
            add(eng::render::UiKind::Text, "The level could not be loaded", {size.x * 0.5f, size.y * 0.55f}, {size.x * 0.9f, size.y * 0.1f},
                size.y * 0.03f, {1, 1, 1, 1});
            add(eng::render::UiKind::Text, failure, {size.x * 0.5f, size.y * 0.45f}, {size.x * 0.9f, size.y * 0.2f}, size.y * 0.015f,
                {1, 0.85f, 0.85f, 1});
            return;
        }
        add(eng::render::UiKind::Rect, "", size * 0.5f, size, 0, {0.08f, 0.08f, 0.1f, 1});
        add(eng::render::UiKind::Text, "Ad", size * 0.5f, {size.x, size.y * 0.2f}, size.y * 0.08f, {1, 1, 1, 1});
    });    AttachBanner(engine, host);
}

// --look low draws every frame at the cheapest render quality: the flat look beside the full one.
void AttachLook(eng::WindowHost& host, const Options& o) {
    if (o.look != "low") return;
    host.Builder().extraBuilders.push_back([](eng::render::FrameDesc& f) {
        f.quality.shadows = eng::render::ShadowMode::Blob;
        f.quality.antialias = false;
        f.quality.fog = false;
        f.quality.postProcessing = false;
    });
}

// The frame rate a window run held, from the frame counter over the wall clock.
void PrintFrameRate(const Options& o, long frames, double seconds) {
    if (!o.fps || seconds <= 0) return;
    std::printf("window_frames: %ld\nwindow_seconds: %.2f\nwindow_fps: %.1f\n", frames, seconds, static_cast<double>(frames) / seconds);
}

// A failed level load ends a run with an error: exit code 1 and the reason on standard error.
int LoadFailureCode(const eng::Engine& engine) {
    const std::string& failure = engine.scenes.LoadFailure();
    if (failure.empty()) return 0;
    std::fprintf(stderr, "somersault: %s\n", failure.c_str());
    return 1;
}

bool HasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

// A run that ended (or was quit) before the screenshot's time says so instead of exiting quietly.
int ScreenshotMissed(const Options& o, bool shotDone) {
    if (shotDone) return 0;
    std::fprintf(stderr, "somersault: %s: the run ended before --at %g s; no screenshot written\n", o.screenshotFile.c_str(), *o.screenshotAt);
    return 1;
}

// Fixed 1/60 s frames, so a run is a pure function of its seed and input.
int RunHeadless(eng::Engine& engine, const Options& o, const std::function<void()>& beforeFrame) {
    const double frame = 1.0 / 60.0;
    double end = o.seconds.value_or(kDefaultHeadlessSeconds) - frame * 0.5;
    bool shotDone = !o.screenshotAt;
    while (engine.time.unscaledTime < end && !engine.app.quitRequested) {
        beforeFrame();
        engine.Frame(frame);
        if (int code = LoadFailureCode(engine)) return code;
        if (!shotDone && engine.time.unscaledTime + frame * 0.5 >= *o.screenshotAt) {
            shotDone = true;
            eng::WindowHost shot;
            std::string err;
            eng::render::Status st = shot.Open(engine, eng::WindowHostOptions::Headless(engine));
            AttachOverlays(engine, shot);
            AttachLook(shot, o);
            const bool ok = st.ok && shot.RenderScreenshot(engine, o.screenshotFile, &err);
            // The text measure, the sprites and the fonts came from this host's renderer, which goes with it.
            if (auto* ui = engine.GetSystem<eng::UiSystem>()) {
                ui->measureText = nullptr;
                ui->spriteLoader = nullptr;
                ui->fontLoader = nullptr;
            }
            if (!ok) {
                std::fprintf(stderr, "somersault: %s: %s\n", o.screenshotFile.c_str(), st.ok ? err.c_str() : st.message.c_str());
                return 1;
            }
        }
    }
    return ScreenshotMissed(o, shotDone);
}

// The window's frame rate over each span of 2 real seconds: logged (seen with --verbose) and
// traced as `fps`.
class FrameRateReadout {
public:
    static constexpr double kSpan = 2.0;
    explicit FrameRateReadout(eng::Engine& engine) : engine(engine), start(engine.time.unscaledTime), startFrame(engine.time.frameCount) {}
    void Tick() {
        const double elapsed = engine.time.unscaledTime - start;
        if (elapsed < kSpan) return;
        const double fps = static_cast<double>(engine.time.frameCount - startFrame) / elapsed;
        char line[64];
        std::snprintf(line, sizeof line, "fps: %.1f", fps);
        eng::Log::Info(line);
        if (engine.trace.Active()) engine.trace.Emit("fps", {{"value", std::round(fps * 10) / 10}});
        start = engine.time.unscaledTime;
        startFrame = engine.time.frameCount;
    }

private:
    eng::Engine& engine;
    double start;
    int64_t startFrame;
};

// Real time, at most 0.1 s per frame (a stall or a drag of the window), capped at the target rate.
int RunWindowed(eng::Engine& engine, eng::WindowHost& window, const Options& o, const std::function<void()>& beforeFrame) {
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    const auto first = last;
    auto next = last;
    long frames = 0;
    bool shotDone = !o.screenshotAt;
    double end = o.seconds.value_or(1e300);
    FrameRateReadout readout(engine);
    while (!engine.app.quitRequested && engine.time.unscaledTime < end) {
        readout.Tick();
        window.PumpEvents(engine);
        auto now = Clock::now();
        double dt = std::min(0.1, std::chrono::duration<double>(now - last).count());
        last = now;
        beforeFrame();
        engine.Frame(dt);
        window.Render(engine);
        if (!shotDone && engine.time.unscaledTime >= *o.screenshotAt) {
            shotDone = true;
            std::string err;
            if (!window.Screenshot(o.screenshotFile, &err)) std::fprintf(stderr, "somersault: %s\n", err.c_str());
        }
        window.Present();
        ++frames;
        // Frames keep to a schedule rather than each sleeping a whole period from its start: one
        // slow frame is made up by shorter waits after it, so the rate holds the target whenever
        // the frames average under a period. A stall beyond one period is not made up in a burst.
        const int fps = engine.time.targetFrameRate > 0 ? engine.time.targetFrameRate : 60;
        const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
        next = std::max(next + period, Clock::now() - period);
        std::this_thread::sleep_until(next);
    }
    PrintFrameRate(o, frames, std::chrono::duration<double>(Clock::now() - first).count());
    if (int code = LoadFailureCode(engine)) return code;
    return ScreenshotMissed(o, shotDone);
}

}  // namespace

int Run(const Options& o) {
    eng::Log::SetVerbose(o.verbose);
    std::string dataDir = o.dataDir.empty() ? DefaultDataDir() : o.dataDir;
    if (o.dumpPrefs) return DumpPrefs(dataDir);
    if (std::filesystem::exists(dataDir) && !std::filesystem::is_directory(dataDir))
        return BadInput(dataDir + ": the data folder is not a folder");
    if (!o.assetDir.empty() && !std::filesystem::is_directory(o.assetDir))
        return BadInput("--assets: " + o.assetDir + (std::filesystem::exists(o.assetDir) ? " is not a folder" : " does not exist"));

    ScriptPlayer script;
    if (!o.scriptFile.empty())
        if (std::string err = script.Load(o.scriptFile); !err.empty()) return BadInput(err);

    DeviceOverride device;
    if (!o.deviceFile.empty())
        if (std::string err = device.Load(o.deviceFile); !err.empty()) return BadInput(err);

    RegisterAllTypes();
    eng::EngineConfig cfg;
    cfg.dataDir = dataDir;
    cfg.seed = o.seed;
    if (!o.assetDir.empty()) {
        // A folder of its own scenes still finds the shipped prefabs and data behind it.
        cfg.assetDir = o.assetDir;
        cfg.assetFallbackDir = SOMERSAULT_ASSET_DIR;
    }
    cfg.headless = o.headless;
    cfg.openPrefs = false;  // not before the input is known to be good
    eng::ParsePlatform(o.platform, cfg.platform);
    eng::Engine engine(cfg);
    if (!engine.startupError.empty()) return BadInput(engine.startupError);
    if (o.now) engine.clock.SetStart(*o.now);

    const eng::SceneInfo* first = o.scene.empty() ? engine.scenes.At(0) : engine.scenes.Find(o.scene);
    if (!first) return BadInput(o.scene.empty() ? "the scene list is empty" : "no scene named '" + o.scene + "' in the scene list");
    std::string err;
    if (!engine.assets.LoadJson(first->file, &err)) return BadInput(err);
    if (!o.traceFile.empty() && !engine.trace.Open(o.traceFile, &err)) return BadInput(err);

    // The input is good: claim the data folder, so a second copy of the game cannot undo our saves.
    bool inUse = false;
    if (!engine.prefs.OpenExclusive(dataDir, &err, &inUse)) {
        std::fprintf(stderr, "somersault: %s\n", err.c_str());
        return inUse ? 1 : 2;
    }

    InstallSystems(engine);
    if (!o.cohort.empty()) Halyard::SetCohortOverride(o.cohort);
    if (!o.scene.empty()) {
        first = FirstSceneFor(engine, *first);
        if (!engine.assets.LoadJson(first->file, &err)) return BadInput(err);
    }
    script.Attach(engine);
    if (auto* ui = engine.GetSystem<eng::UiSystem>())
        script.clickPoint = [ui](eng::GameObject* go) { return ui->ClickPoint(go); };

    // A window when asked for one and a display exists; otherwise the same game headless.
    eng::WindowHost window;
    bool windowed = false;
    if (!o.headless && HasDisplay()) {
        eng::WindowHostOptions windowOptions;
        if (o.windowWidth > 0) {
            windowOptions.width = o.windowWidth;
            windowOptions.height = o.windowHeight;
        }
        eng::render::Status st = window.Open(engine, windowOptions);
        if (st.ok) {
            windowed = true;
            AttachOverlays(engine, window);
            AttachLook(window, o);
        }
        else std::fprintf(stderr, "somersault: no window (%s); running headless\n", st.message.c_str());
    }
    engine.app.headless = !windowed;
    device.ApplyTo(eng::QualitySystem::Of(engine));  // over what the window read of the machine
    if (!engine.scenes.LoadSceneNow(*first, &err)) {
        engine.prefs.DiscardChanges();  // a half-built boot scene must not leave its writes behind
        return BadInput(err);
    }

    // The built-in player presses through the input layer, like the script and the window.
    std::unique_ptr<AutoPlayer> autoplayer;
    if (o.autoplay) {
        autoplayer = std::make_unique<AutoPlayer>(engine);
        ScreenAutoPlayer::Install(engine);  // the win and lose screens, by pointer too
    }
    auto beforeFrame = [&] {
        script.Tick();
        if (autoplayer) autoplayer->Tick();
    };
    int code = windowed ? RunWindowed(engine, window, o, beforeFrame) : RunHeadless(engine, o, beforeFrame);
    engine.Shutdown();
    engine.trace.Close();
    return code;
}

}  // namespace somersault
