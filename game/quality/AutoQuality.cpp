/*
 * Picks a quality level for the device, then moves it up or down with the measured frame rate. The
 * calls go through one service object per engine, made by the first of them, which also starts the
 * reading of the settings. When the settings arrive, the waiting actions run, with Initialize
 * among them if autoInit is set: it assesses the level, starts the sample loop and then creates
 * the controllers. After that Update takes the samples, and level changes end in SetQualityLevel,
 * which stores the level and calls the subscribers. Quitting can save the level for the next
 * assessment to start from.
 */
#include "game/quality/AutoQuality.h"

#include <algorithm>

#include "engine/quality/QualitySystem.h"
#include "game/quality/AutoQualityEvents.h"
#include "game/quality/AutoQualityIO.h"
#include "game/quality/AutoQualityService.h"

namespace Tarvex::Analysis::Optimization {

using State = AutoQuality::State;

namespace {
AutoQualityService& S() { return AutoQualityService::Current(); }
eng::QualitySystem& Engine() { return eng::QualitySystem::Of(S().engine); }
const eng::DeviceInfo& Device() { return Engine().device; }

std::vector<std::string> LevelNames() {
    std::vector<std::string> names;
    for (const eng::QualityLevel& l : Engine().Levels()) names.push_back(l.name);
    return names;
}

// What "ActiveFeatures" carries: the kind and size of the list of controllers.
std::string ActiveFeatures() { return "List<QualityController>[" + std::to_string(S().controllers.size()) + "]"; }
}  // namespace

// ---- the service ----

AutoQualityService& AutoQualityService::Current() {
    eng::Engine& engine = *eng::Engine::Current();
    AutoQualityService* s = engine.GetSystem<AutoQualityService>();
    if (!s) {
        s = &engine.AddSystem<AutoQualityService>(engine);
        // Loading waits until the system is registered, because the settings can arrive at once
        // and their handler calls back into Current. From the constructor, that call would find no
        // service and add another.
        s->LoadData();
    }
    return *s;
}

// The engine's application notifications go before its systems, so nothing is left to leave
// there; the controllers' own subscriptions see the service going and leave nothing either.
AutoQualityService::~AutoQualityService() {
    *alive = false;
    controllers.clear();
}

void AutoQualityService::LoadData() {
    if (_state != State::None) return;
    _state = State::Loading;
    AutoQualityIO::ReadAutoQualityData([this](const AutoQualityData& data) { OnAutoQualityDataRead(data); });
}

void AutoQualityService::OnAutoQualityDataRead(const AutoQualityData& data) {
    _data = data;
    if (_data.autoInit) AutoQuality::Initialize();  // still loading: it waits for the end of it
    _state = State::Running;
    // The list is moved out before it is run. The state is already Running, so an action that
    // calls WhenLoadComplete has its own action run at once and adds nothing to a list being
    // walked.
    std::vector<std::function<void()>> actions = std::move(_loadCompleted);
    _loadCompleted.clear();
    for (auto& action : actions) action();
}

void AutoQualityService::Update() {
    if (!loopRunning) return;
    if (_state != State::Running) {
        loopRunning = false;
        return;
    }
    // The small tolerance lets a sample through when rounding in the summed times leaves the clock
    // a hair short of the planned moment.
    if (engine.time.unscaledTime + 1e-9 < nextSampleAt) return;
    Sample();
    // The next time is counted from the planned one, not from now, so a late frame does not push
    // back the samples after it.
    nextSampleAt += _data.refreshSpanMilliseconds / 1000.0;
}

void AutoQualityService::Sample() {
    // The lock stays held while a level change runs the subscribers, and std::mutex is not
    // recursive, so a subscriber must not get back into Sample on this thread.
    std::lock_guard<std::mutex> guard(_lock);
    const int64_t frames = Engine().MeasuredFrameCount();
    // Frames since the last sample over the configured span: 90 frames with a span of 2000 ms give
    // 45 fps.
    fps = static_cast<float>(static_cast<double>(frames - lastFrameCount) / (_data.refreshSpanMilliseconds / 1000.0));
    // A sample counts only when it and the one before are beyond the same threshold.
    if (fps > _data.fpsUpperThreshold && lastFPS > _data.fpsUpperThreshold) {
        ++_counter;
        _counterLow = 0;
        // With the default 60 fps and 3 samples, a run after a middling sample takes four readings
        // above 60: the first only sets lastFPS, the next three count 1, 2, 3. If the rate stays
        // high, the next step up needs three more, as lastFPS is kept when the counter is cleared.
        if (_counter >= _data.refreshSamples) {
            AutoQuality::IncreaseQuality();
            _counter = 0;
        }
    } else if (fps < _data.fpsLowerThreshold && lastFPS < _data.fpsLowerThreshold) {
        _counter = 0;
        ++_counterLow;
        if (_counterLow >= _data.refreshSamplesLow) {
            AutoQuality::DecreaseQuality();
            _counterLow = 0;
        }
    } else {
        // A reading between the thresholds, exactly on one, or just across from the other side
        // breaks both runs.
        _counter = 0;
        _counterLow = 0;
    }
    lastFPS = fps;
    lastFrameCount = frames;
}

void AutoQualityService::OnQuit() {
    if (quitToken) engine.app.quitting.Unsubscribe(quitToken);
    quitToken = 0;
    // Subscribers are dropped first, so nothing below can reach a controller or an observer. The
    // state goes to None last, and from then on Subscribe returns null.
    _qualityChanged.Clear();
    AutoQualityEvents::ClosureRanking(Device(), _qualityLevel);
    if (_data.reuseSavedRank) engine.prefs.SetInt(AutoQuality::kSavedQualityIndex, _qualityLevel);
    _state = State::None;
    loopRunning = false;
}

// ---- the class-wide calls ----

const AutoQualityData& AutoQuality::Data() { return S()._data; }
State AutoQuality::GetState() { return S()._state; }
int AutoQuality::QualityLevel() { return S()._qualityLevel; }
float AutoQuality::Fps() { return S().fps; }
int AutoQuality::LevelCount() { return Engine().Count(); }
const std::vector<std::unique_ptr<QualityController>>& AutoQuality::Controllers() { return S().controllers; }

void AutoQuality::SetQualityLevel(int level) {
    AutoQualityService& s = S();
    // Setting the current level again notifies nobody. The level starts at 0, so an assessment
    // that also gives 0 raises no change.
    if (level == s._qualityLevel) return;
    s._qualityLevel = level;
    s._qualityChanged.Invoke(level);
}

void AutoQuality::SetLevelFor(int level, const char* reason) {
    SetQualityLevel(level);
    AutoQualityService& s = S();
    // The trace is written even when the level did not change, and it reads the level back from
    // the service, so it shows what stands after the subscribers have run.
    s.engine.trace.Emit("quality", {{"level", s._qualityLevel}, {"name", LevelNames().at(static_cast<size_t>(std::clamp(s._qualityLevel, 0, LevelCount() - 1)))}, {"reason", reason}});
}

void AutoQuality::WhenLoadComplete(std::function<void()> action) {
    if (!action) return;
    AutoQualityService& s = S();  // the first use starts the loading
    if (s._state == State::Running) action();
    else s._loadCompleted.push_back(std::move(action));
}

void AutoQuality::Initialize() {
    AutoQualityService& s = S();
    if (s._state != State::Running) {
        WhenLoadComplete(&AutoQuality::Initialize);
        return;
    }
    // A second call (the settings' autoInit and the banner both ask) would rank, sample and
    // create every controller twice; the first one stands.
    if (s.initialized) return;
    s.initialized = true;
    // The assessment comes before the RankingChange subscription below, so the starting level is
    // reported by the launch event alone and not as a change too.
    AssessQuality();
    RefreshLoop();
    s.rankingChangeToken = s._qualityChanged.Subscribe([](int level) { AutoQualityEvents::RankingChange(Device(), level); });
    for (const std::string& name : s._data.activeControllers) {
        // A name listed twice in the settings gives one controller.
        bool made = std::any_of(s.controllers.begin(), s.controllers.end(), [&](const auto& c) { return c->FullTypeName() == name; });
        if (made) continue;
        std::unique_ptr<QualityController> controller = QualityController::Create(name);
        if (!controller) {
            eng::Log::Info("automatic quality: no controller named '" + name + "'; skipped");
            continue;
        }
        // The reference stays good when the vector grows, since the vector moves only the owning
        // pointers. The controller is stored before Start, so Controllers() already includes it
        // while it starts.
        QualityController& c = *controller;
        s.controllers.push_back(std::move(controller));
        c.Start();
    }
    if (!s.quitToken) s.quitToken = s.engine.app.quitting.Subscribe([&s] { s.OnQuit(); });
}

void AutoQuality::AssessQuality() {
    AutoQualityService& s = S();
    const AutoQualityData& d = s._data;
    eng::Prefs& prefs = s.engine.prefs;
    int level = 0;
    const char* reason = "rank";
    // A saved level goes before a forced one; the forced index counts only when nothing is saved
    // or reuse is off.
    if (d.reuseSavedRank && prefs.HasKey(kSavedQualityIndex)) {
        // A level saved under a longer list of levels is brought into this one.
        level = std::clamp(prefs.GetInt(kSavedQualityIndex), 0, LevelCount() - 1);
        reason = "saved";
    } else if (d.forceQualityIndex < 0) {
        level = std::min(d.GetRank(Device()), LevelCount() - 1);
    } else {
        // Only the top needs a limit, as a forced index here is 0 or more: index 5 with three
        // levels becomes 2.
        level = std::min(d.forceQualityIndex, LevelCount() - 1);
        reason = "forced";
    }
    SetLevelFor(level, reason);
    const int launches = prefs.GetInt(kLaunchCount, 0);
    const std::string setup = d.ToString(LevelNames());
    if (launches > 0) {
        AutoQualityEvents::LaunchRanking(Device(), s._qualityLevel, ActiveFeatures(), setup);
    } else {
        AutoQualityEvents::FirstLaunchRanking(Device(), s._qualityLevel, ActiveFeatures(), setup);
        // The key is written only on this branch, so it tells a first launch from later ones and
        // does not count them.
        prefs.SetInt(kLaunchCount, launches + 1);
    }
}

void AutoQuality::RefreshLoop() {
    AutoQualityService& s = S();
    if (!s._data.refreshQuality || s.loopRunning) return;
    // The flag must be set before the call to Update, which returns at once without it.
    s.loopRunning = true;
    s.nextSampleAt = s.engine.time.unscaledTime;
    s.Update();  // the first sample at once
}

void AutoQuality::IncreaseQuality() {
    if (QualityLevel() < LevelCount() - 1) SetLevelFor(QualityLevel() + 1, "fps_high");
}

void AutoQuality::DecreaseQuality() {
    if (QualityLevel() != 0) SetLevelFor(QualityLevel() - 1, "fps_low");
}

std::unique_ptr<QualitySubscription> AutoQuality::Subscribe(std::function<void(int)> onQualityChange) {
    AutoQualityService& s = S();
    if (s._state == State::None || !onQualityChange) return nullptr;
    const int token = s._qualityChanged.Subscribe(std::move(onQualityChange));
    // The caller owns the handle, and dropping it ends the subscription. The handle may outlive
    // the service, so it shares the alive flag and looks at that before it touches the raw
    // pointer.
    return std::make_unique<QualitySubscription>([svc = &s, alive = s.alive, token] {
        if (*alive) svc->_qualityChanged.Unsubscribe(token);
    });
}

std::unique_ptr<QualitySubscription> AutoQuality::Subscribe(IQualityObserver* observer) {
    if (!observer) return nullptr;
    AutoQualityService& s = S();
    if (s._state == State::None) return nullptr;
    // The observer is held as a plain pointer and must live until it is unsubscribed. It may
    // subscribe several times, each with its own token.
    const int token = s._qualityChanged.Subscribe([observer](int level) { observer->OnNext(level); });
    s.observers.emplace_back(observer, token);
    return std::make_unique<QualitySubscription>([svc = &s, alive = s.alive, observer, token] {
        if (!*alive) return;
        svc->_qualityChanged.Unsubscribe(token);
        // Only this handle's pair goes; other subscriptions of the same observer stay, and
        // OnCompleted is not called on this path.
        std::erase(svc->observers, std::pair<IQualityObserver*, int>{observer, token});
    });
}

void AutoQuality::Unsubscribe(IQualityObserver* observer) {
    AutoQualityService& s = S();
    if (!observer || s._state == State::None) return;
    bool found = false;
    for (const auto& [o, token] : s.observers)
        if (o == observer) {
            s._qualityChanged.Unsubscribe(token);
            found = true;
        }
    std::erase_if(s.observers, [observer](const auto& p) { return p.first == observer; });
    // Called once however many subscriptions were removed, and after the list is cleaned, so the
    // observer may subscribe again from here.
    if (found) observer->OnCompleted();
}

nlohmann::json* AutoQuality::ControllerData(const std::string& key, const nlohmann::json& fresh) {
    AutoQualityService& s = S();
    if (s._state != State::Running) return nullptr;
    auto it = s._data.controllersData.find(key);
    // A stored value wins over the fresh one. The pointer returned stays valid while other keys
    // are added, since std::map does not move its elements.
    if (it == s._data.controllersData.end()) it = s._data.controllersData.emplace(key, fresh).first;
    return &it->second;
}

}  // namespace Tarvex::Analysis::Optimization
