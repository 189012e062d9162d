// QualityController: the base of the objects that apply a quality level (the engine's level, the
// screen's resolution, the cameras). Automatic quality creates them by full type name from
// `activeControllers`; Start() subscribes the controller to level changes, registers it with the
// application's quit notification (which disposes it) and applies the current level.
// QualityControllerT<T> carries one value per level, read from the settings' controller data
// under the controller's full type name.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/quality/AutoQuality.h"

namespace Tarvex::Analysis::Optimization {

class QualityController {
public:
    virtual ~QualityController();
    // "Tarvex.Analysis.Optimization.<class>", the name `activeControllers` lists it by.
    virtual std::string FullTypeName() const = 0;

    void Start();
    virtual void Dispose();
    virtual void SetData(const nlohmann::json& /*data*/) {}
    virtual void Initialize() { OnQualityLevelChange(AutoQuality::QualityLevel()); }
    virtual void OnQualityLevelChange(int level) = 0;
    virtual void OnDispose() {}
    bool IsDisposed() const { return disposed; }

    // Creates a controller of a registered kind; nullptr for an unknown name.
    using Factory = std::function<std::unique_ptr<QualityController>()>;
    static void Register(const std::string& fullTypeName, Factory factory);
    static std::unique_ptr<QualityController> Create(const std::string& fullTypeName);

protected:
    std::unique_ptr<QualitySubscription> _unSubscriber;

private:
    void OnQuit();
    int quitToken = 0;
    bool disposed = false;
};

template <class T>
class QualityControllerT : public QualityController {
public:
    std::vector<T> ValuesPerLevel;

    void Initialize() override {
        ValuesPerLevel = AutoQuality::GetOrCreateData<std::vector<T>>(FullTypeName()).value_or(std::vector<T>{});
        QualityController::Initialize();
    }
    void OnQualityLevelChange(int level) override {
        // A level past the values given has nothing to apply.
        if (level >= 0 && static_cast<size_t>(level) < ValuesPerLevel.size()) OnQualityChange(ValuesPerLevel[static_cast<size_t>(level)]);
    }
    void SetData(const nlohmann::json& data) override {
        std::vector<T> values;
        eng::LoadContext ctx;
        if (eng::Serializer<std::vector<T>>::Load(values, data, ctx)) ValuesPerLevel = std::move(values);
    }
    virtual void OnQualityChange(const T& value) = 0;
};

template <class C>
void RegisterQualityController() {
    QualityController::Register(C().FullTypeName(), [] { return std::make_unique<C>(); });
}

}  // namespace Tarvex::Analysis::Optimization
