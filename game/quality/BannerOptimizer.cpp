/*
 * Turns automatic quality's level into showing or hiding the banner. Awake settles which component
 * is the instance, Start lets only that one run the waiting routine, and the routine ends in
 * InitAutoQuality. Later levels arrive through QualityChanged, and both routes meet in
 * SwitchPerformance, which acts only when the value differs from currPerf.
 */
#include "game/quality/BannerOptimizer.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/core/GameStatics.h"
#include "game/core/QX_GAME.h"
#include "game/publisher/Halyard.h"

using Tarvex::Analysis::Optimization::AutoQuality;

namespace {
struct BannerState {
    eng::Handle<BannerOptimizer> instance;
};
}  // namespace

BannerOptimizer* BannerOptimizer::Instance() { return GameStatics::Get<BannerState>().instance.Get(); }

void BannerOptimizer::Awake() {
    BannerState& s = GameStatics::Get<BannerState>();
    // A later copy destroys its own object and leaves the handle on the first one.
    if (BannerOptimizer* other = s.instance.Get(); other && other != this) {
        gameObject->GetWorld().Destroy(gameObject);
        return;
    }
    s.instance = this;
    gameObject->GetWorld().DontDestroyOnLoad(gameObject);
}

void BannerOptimizer::OnDestroy() { subscription.reset(); }

void BannerOptimizer::Start() {
    if (Instance() == this) StartRoutine(WaitForLevel());
}

eng::Routine BannerOptimizer::WaitForLevel() {
    // Quality is ranked in play, not on the boot screen: a level scene's play manager says so.
    while (!gameObject->GetWorld().FindObjectOfType<QX_GAME>()) co_await eng::WaitForSeconds(1);
    InitAutoQuality();
}

void BannerOptimizer::InitAutoQuality() {
    if (gameObject->GetWorld().GetEngine().app.platform == eng::Platform::IOS) return;
    // The callback captures this, so OnDestroy lets go of the subscription.
    subscription = AutoQuality::Subscribe([this](int level) { QualityChanged(level); });
    AutoQuality::Initialize();
    // Shifted by one because NONE takes 0: level 0 becomes LOW and level 1 NORMAL.
    SwitchPerformance(static_cast<PerfLevel>(AutoQuality::QualityLevel() + 1));
}

void BannerOptimizer::QualityChanged(int newQuality) { SwitchPerformance(static_cast<PerfLevel>(newQuality + 1)); }

void BannerOptimizer::SwitchPerformance(PerfLevel newPerf) {
    if (newPerf == currPerf) return;
    currPerf = newPerf;
    if (newPerf == PerfLevel::NORMAL) Halyard::ShowBanner();
    else if (newPerf == PerfLevel::LOW) Halyard::HideBanner();
}
