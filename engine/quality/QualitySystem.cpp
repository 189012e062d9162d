#include "engine/quality/QualitySystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"

namespace eng {

QualitySystem::QualitySystem(Engine& e) : device(DeviceInfo::ReadFromMachine()), engine(e) {
    // No graphics device is known until a window describes its context: a headless run's
    // graphics memory reads 0, which ranks it as unknown hardware, not as a weak device.
    device.graphicsMemoryMB = 0;
    device.graphicsDeviceName = "none";
    std::string err;
    std::shared_ptr<const QualityLevelList> list = e.assets.Exists(QualityLevelList::kAssetPath) ? QualityLevelList::Load(e.assets, &err) : nullptr;
    if (list) {
        levels = list->levels;
        level = std::clamp(list->startLevel, 0, Count() - 1);
    } else {
        // A folder without the asset (engine tests) gets one full level; a broken asset says why.
        if (!err.empty()) Log::Error(err);
        levels.push_back(QualityLevel{});
    }
    Apply();
}

QualitySystem& QualitySystem::Of(Engine& engine) {
    if (QualitySystem* q = engine.GetSystem<QualitySystem>()) return *q;
    return engine.AddSystem<QualitySystem>(engine);
}

QualitySystem* QualitySystem::Current() {
    Engine* e = Engine::Current();
    return e ? e->GetSystem<QualitySystem>() : nullptr;
}

void QualitySystem::SetLevel(int index) {
    index = std::clamp(index, 0, Count() - 1);
    if (index == level) return;
    level = index;
    Apply();
    levelChanged.Invoke(level);
}

void QualitySystem::SetScreenScale(float scale) {
    screenScale = std::isfinite(scale) ? std::clamp(scale, 0.5f, 1.0f) : 1.0f;
    Apply();
}

void QualitySystem::SetLevels(std::vector<QualityLevel> list) {
    if (list.empty()) list.push_back(QualityLevel{});
    levels = std::move(list);
    level = std::clamp(level, 0, Count() - 1);
    Apply();
}

int64_t QualitySystem::MeasuredFrameCount() const {
    if (measuredFrameSeconds <= 0) return engine.time.frameCount;
    return static_cast<int64_t>(std::floor(engine.time.unscaledTime / measuredFrameSeconds + 1e-9));
}

void QualitySystem::PreUpdate() {
    // The physics may come after the quality (or a test adds it later): the cap reaches it once.
    if (!physicsApplied) Apply();
}

void QualitySystem::Apply() {
    const QualityLevel& l = CurrentLevel();
    render = l.render;
    render.resolutionScale = std::clamp(l.render.resolutionScale * screenScale, 0.5f, 1.0f);
    if (PhysicsWorld* physics = engine.GetSystem<PhysicsWorld>()) {
        physics->SetSolverPassCap(l.solverPassCap);
        physicsApplied = true;
    }
}

}  // namespace eng
