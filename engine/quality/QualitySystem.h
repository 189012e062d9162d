// QualitySystem: the engine's current quality level. It holds the named levels of the data asset,
// the device the game runs on and the level in force; every frame the view copies the level's
// render part into FrameDesc::quality, and the level's solver cap goes to the physics world.
// The game's automatic quality picks the level; the engine only carries it out.
//
//   auto& q = eng::QualitySystem::Of(engine);
//   q.SetLevel(0);                      // the cheapest level
//   q.SetScreenScale(0.8f);             // the screen's resolution on top of the level's own
//
// A device whose real frame time is hidden (a headless run draws nothing) may pose as a slower
// one: with measuredFrameSeconds set, MeasuredFrameCount() counts the frames such a device would
// have drawn in the real time gone by, and frame-rate sampling reads that instead of the engine's
// frame counter.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/device/DeviceInfo.h"
#include "engine/quality/QualityLevels.h"
#include "engine/render/RenderQuality.h"

namespace eng {

class QualitySystem : public EngineSystem {
public:
    explicit QualitySystem(Engine& engine);

    // The engine's quality, created (levels read from the assets) on first use.
    static QualitySystem& Of(Engine& engine);
    static QualitySystem* Current();  // the current engine's, if it has one

    int Count() const { return static_cast<int>(levels.size()); }
    const std::vector<QualityLevel>& Levels() const { return levels; }
    int Level() const { return level; }
    const QualityLevel& CurrentLevel() const { return levels[static_cast<size_t>(level)]; }
    const std::string& LevelName() const { return CurrentLevel().name; }
    // Clamped to the levels there are; a change is announced through levelChanged.
    void SetLevel(int index);
    Event<int> levelChanged;

    // The screen's resolution as a share of the native one (the game's resolution setting),
    // clamped to [0.5, 1]; it multiplies the level's own scale.
    void SetScreenScale(float scale);
    float ScreenScale() const { return screenScale; }
    // What the renderer is to spend this frame: the level's render part with the screen scale.
    const render::RenderQuality& Render() const { return render; }

    DeviceInfo device;
    double measuredFrameSeconds = 0;  // > 0: the frame time of the device posed as
    int64_t MeasuredFrameCount() const;

    void PreUpdate() override;

    // Replaces the levels (tests, editor tools); the level in force is clamped into the new list.
    void SetLevels(std::vector<QualityLevel> list);

private:
    void Apply();

    Engine& engine;
    std::vector<QualityLevel> levels;
    int level = 0;
    float screenScale = 1;
    render::RenderQuality render;
    bool physicsApplied = false;
};

}  // namespace eng
