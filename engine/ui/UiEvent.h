// The listener list of a control (a button's click, a slider's value change): listeners can be
// added, removed one by one with the token AddListener returned, or all cleared. Listeners are
// code only; scenes wire them through the components that own the controls.
#pragma once
#include <functional>
#include <utility>

#include "engine/core/Event.h"

namespace eng {

template <class... Args>
class UiEvent {
public:
    int AddListener(std::function<void(Args...)> fn) { return event.Subscribe(std::move(fn)); }
    void RemoveListener(int token) { event.Unsubscribe(token); }
    void RemoveAllListeners() { event.Clear(); }
    void ClearListeners() { event.Clear(); }
    bool HasListeners() const { return !event.Empty(); }
    void Invoke(Args... args) { event.Invoke(args...); }

private:
    Event<Args...> event;
};

}  // namespace eng
