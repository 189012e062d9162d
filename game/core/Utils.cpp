/*
 * Walks the scene hierarchy recursively and offers two clock helpers, a real-time delayed call and
 * a time scale reset.
 */
#include "game/core/Utils.h"

std::vector<eng::GameObject*> Utils::GetChildren(const eng::GameObject* object) {
    if (!object) return {};
    return object->transform.Children();
}

std::vector<eng::GameObject*> Utils::GetAllChildren(const eng::GameObject* object) {
    std::vector<eng::GameObject*> out = GetChildren(object);
    size_t direct = out.size();
    // The bound is the number of direct children, taken before the loop: out grows inside it, and
    // walking the new entries too would list deeper descendants twice.
    for (size_t i = 0; i < direct; ++i) {
        std::vector<eng::GameObject*> below = GetAllChildren(out[i]);
        out.insert(out.end(), below.begin(), below.end());
    }
    return out;
}

eng::Routine Utils::InvokeWithUnscaledTime(std::function<void()> action, double seconds) {
    if (seconds > 0) co_await eng::WaitForSecondsRealtime(seconds);
    if (action) action();
}

void Utils::ResetTimeScale() {
    eng::Time& time = eng::Engine::Current()->time;
    time.timeScale = 1;
    time.fixedDeltaTime = 0.02 * time.timeScale;
}
