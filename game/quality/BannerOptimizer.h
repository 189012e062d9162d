// BannerOptimizer: shows the publisher's banner on middle-quality devices and hides it on the
// lowest level. It lives for the whole run (one instance), waits for a level scene's play
// manager, then starts automatic quality; on iOS it does neither.
#pragma once
#include <memory>

#include "engine/core/Engine.h"
#include "game/quality/AutoQuality.h"

enum class PerfLevel { NONE = 0, LOW = 1, NORMAL = 2 };
ENG_ENUM(PerfLevel, {{"NONE", 0}, {"LOW", 1}, {"NORMAL", 2}})

class BannerOptimizer : public eng::Component {
    ENG_COMPONENT(BannerOptimizer, eng::Component)
public:
    PerfLevel currPerf = PerfLevel::NONE;

    static BannerOptimizer* Instance();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void InitAutoQuality();
    void QualityChanged(int newQuality);
    void SwitchPerformance(PerfLevel newPerf);

    static void Reflect(eng::TypeBuilder<BannerOptimizer>& t) { t.Field("currPerf", &BannerOptimizer::currPerf); }

private:
    eng::Routine WaitForLevel();
    std::unique_ptr<Tarvex::Analysis::Optimization::QualitySubscription> subscription;
};
