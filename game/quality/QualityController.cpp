/*
 * Runs a controller's life from Start to Dispose and keeps the table of factories that Register
 * fills and Create searches by name.
 */
#include "game/quality/QualityController.h"

namespace Tarvex::Analysis::Optimization {

namespace {
// Built on first use, so a registration made during static initialization finds the table ready.
std::map<std::string, QualityController::Factory>& Kinds() {
    static std::map<std::string, QualityController::Factory> kinds;
    return kinds;
}
}  // namespace

// Controllers die with automatic quality's state, after the engine's application notifications.
QualityController::~QualityController() = default;

void QualityController::Start() {
    _unSubscriber = AutoQuality::Subscribe([this](int level) { OnQualityLevelChange(level); });
    if (eng::Engine* e = eng::Engine::Current()) quitToken = e->app.quitting.Subscribe([this] { OnQuit(); });
    Initialize();
}

void QualityController::OnQuit() {
    if (eng::Engine* e = eng::Engine::Current(); e && quitToken) e->app.quitting.Unsubscribe(quitToken);
    quitToken = 0;
    Dispose();
}

void QualityController::Dispose() {
    if (disposed) return;
    // Set before the clean-up below, so a repeated or nested call returns at once and OnDispose
    // runs a single time.
    disposed = true;
    if (_unSubscriber) _unSubscriber->Dispose();
    OnDispose();
}

// Registering a name again replaces its earlier factory.
void QualityController::Register(const std::string& fullTypeName, Factory factory) { Kinds()[fullTypeName] = std::move(factory); }

std::unique_ptr<QualityController> QualityController::Create(const std::string& fullTypeName) {
    auto it = Kinds().find(fullTypeName);
    return it == Kinds().end() ? nullptr : it->second();
}

}  // namespace Tarvex::Analysis::Optimization
