/*
 * Finds the settings and hands them to one waiting callback. Once Halyard reports that its start
 * has finished, the remote record is tried first, then the platform's asset, and built-in values
 * replace an asset whose sample span cannot be used.
 */
#include "game/quality/AutoQualityIO.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/core/GameStatics.h"
#include "game/publisher/Halyard.h"

namespace Tarvex::Analysis::Optimization {

namespace {
// There is room for one callback, so a second read begun before the first completes replaces it.
struct IOState {
    std::function<void(const AutoQualityData&)> onComplete;
};

const char* PlatformEnumName(eng::Platform p) {
    switch (p) {
        case eng::Platform::Android: return "Android";
        case eng::Platform::IOS: return "IOS";
        default: return "Desktop";
    }
}

// A remote record that would stall or spin the frame-rate loop is refused as a whole.
bool Sound(const AutoQualityData& d, const std::string& source) {
    // The frame-rate loop divides by this span and adds it to the next sample time: 0 would divide
    // by zero, and a negative span would move the schedule backwards.
    if (d.refreshSpanMilliseconds > 0) return true;
    eng::Log::Warning(source + ": AutoQualityData field refreshSpanMilliseconds: expected above 0, got " +
                      std::to_string(d.refreshSpanMilliseconds) + "; these settings are ignored");
    return false;
}

void Complete(const AutoQualityData& data) {
    IOState& s = GameStatics::Get<IOState>();
    // The callback is taken out before it runs, so a repeated event finds nothing to call, and a
    // read started from inside the callback keeps its own.
    auto callback = std::move(s.onComplete);
    s.onComplete = nullptr;
    if (callback) callback(data);
}
}  // namespace

std::string AutoQualityIO::AssetPath(eng::Platform platform) {
    return std::string("data/quality/") + PlatformEnumName(platform) + "/AutoQualityScriptable.json";
}

void AutoQualityIO::ReadAutoQualityData(std::function<void(const AutoQualityData&)> onComplete) {
    // Stored before subscribing, because the handler can run during the subscription itself.
    GameStatics::Get<IOState>().onComplete = std::move(onComplete);
    // The handler ignores its argument, so settings are delivered whatever the event reports.
    Halyard::SubscribeOnInitFinishedEvent([](bool) {
        std::optional<AutoQualityData> remote = Halyard::GetItem<AutoQualityData>();
        if (remote && Sound(*remote, "publisher configuration")) {
            Complete(*remote);
            return;
        }
        std::string problem;
        eng::Engine& engine = *eng::Engine::Current();
        AutoQualityData data = ReadCurrentPlatformScriptable().ToData(&problem);
        // Unreadable controller values are logged but the asset's other settings still apply,
        // whereas a bad span below discards them all.
        if (!problem.empty()) eng::Log::Error(AssetPath(engine.app.platform) + ": " + problem);
        if (!Sound(data, AssetPath(engine.app.platform))) data = AutoQualityData{};
        Complete(data);
    });
}

AutoQualityScriptable AutoQualityIO::ReadCurrentPlatformScriptable() { return ReadAsScriptable(eng::Engine::Current()->app.platform); }

AutoQualityScriptable AutoQualityIO::ReadAsScriptable(eng::Platform platform) {
    eng::Engine& engine = *eng::Engine::Current();
    const std::string path = AssetPath(platform);
    if (!engine.assets.Exists(path)) return {};
    std::string err;
    std::shared_ptr<const AutoQualityScriptable> asset = engine.assets.LoadRecord<AutoQualityScriptable>(path, &err);
    if (!asset) {
        eng::Log::Error(err);
        return {};
    }
    return *asset;
}

}  // namespace Tarvex::Analysis::Optimization
