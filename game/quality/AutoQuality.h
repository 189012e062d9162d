// AutoQuality: the class-wide service that picks the engine's quality level for the device and
// follows the frame rate. The first use of any operation starts it: the settings are read
// (AutoQualityIO), then, with `autoInit`, it ranks the device (or reuses the level saved at the
// last closing, or a forced level), starts the frame-rate loop and creates the controllers named
// in `activeControllers`, which apply each level. Every level it settles on is traced as
// `quality` (`level`, `name`, `reason`: rank, saved, forced, fps_low, fps_high); ranking
// decisions go to the publisher's analytics.
//
// Its state lives per engine (tests build one engine per case) in an engine system whose update
// paces the loop in real seconds.
#pragma once
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "game/quality/AutoQualityData.h"

namespace Tarvex::Analysis::Optimization {

class QualityController;

// Receives each new level, and the end of the sequence when unsubscribed.
class IQualityObserver {
public:
    virtual ~IQualityObserver() = default;
    virtual void OnNext(int level) = 0;
    virtual void OnCompleted() {}
};

// Unsubscribes once, when disposed (or destroyed).
class QualitySubscription {
public:
    explicit QualitySubscription(std::function<void()> undo) : undo(std::move(undo)) {}
    ~QualitySubscription() { Dispose(); }
    QualitySubscription(const QualitySubscription&) = delete;
    QualitySubscription& operator=(const QualitySubscription&) = delete;
    void Dispose() {
        if (auto u = std::move(undo)) {
            undo = nullptr;
            u();
        }
    }

private:
    std::function<void()> undo;
};

class AutoQuality {
public:
    enum class State { None = 0, Loading = 1, Running = 2 };

    static constexpr const char* kSavedQualityIndex = "SavedQualityIndex";
    static constexpr const char* kLaunchCount = "AutoqualityLaunchCount";

    static const AutoQualityData& Data();
    static State GetState();
    static int QualityLevel();
    static void SetQualityLevel(int level);
    static float Fps();
    static int LevelCount();  // the engine's quality levels

    static void Initialize();
    static void WhenLoadComplete(std::function<void()> action);
    static void AssessQuality();
    static void RefreshLoop();
    static void IncreaseQuality();
    static void DecreaseQuality();

    static std::unique_ptr<QualitySubscription> Subscribe(std::function<void(int)> onQualityChange);
    static std::unique_ptr<QualitySubscription> Subscribe(IQualityObserver* observer);
    static void Unsubscribe(IQualityObserver* observer);

    // While running: the controller's values under `key`, created when absent (for a list, one
    // default element per quality level). None when not running or the stored value does not
    // read as T (logged naming the key).
    template <class T>
    static std::optional<T> GetOrCreateData(const std::string& key);

    // The controllers created at initialization, in the order of `activeControllers`.
    static const std::vector<std::unique_ptr<QualityController>>& Controllers();

private:
    friend class AutoQualityService;
    static nlohmann::json* ControllerData(const std::string& key, const nlohmann::json& fresh);
    static void SetLevelFor(int level, const char* reason);
};

template <class T>
std::optional<T> AutoQuality::GetOrCreateData(const std::string& key) {
    nlohmann::json fresh;
    if constexpr (requires(T t) { t.resize(size_t{}); }) {
        T list(static_cast<size_t>(LevelCount()));
        eng::SaveContext sc;
        eng::Serializer<T>::Save(list, fresh, sc);
    } else {
        eng::SaveContext sc;
        eng::Serializer<T>::Save(T{}, fresh, sc);
    }
    nlohmann::json* stored = ControllerData(key, fresh);
    if (!stored) return std::nullopt;
    T value{};
    eng::LoadContext ctx;
    ctx.file = "AutoQualityData";
    ctx.where = {"controllersData", key};
    if (!eng::Serializer<T>::Load(value, *stored, ctx)) {
        eng::Log::Warning("automatic quality: " + ctx.error);
        return std::nullopt;
    }
    return value;
}

}  // namespace Tarvex::Analysis::Optimization
