// Multicast callbacks: a component exposes an Event and others subscribe to it. Subscribing or
// unsubscribing from inside a callback is safe; a callback removed during an invocation is not
// called afterwards, and one added during it waits for the next invocation.
#pragma once
#include <functional>
#include <utility>
#include <vector>

namespace eng {

template <class... Args>
class Event {
public:
    using Callback = std::function<void(Args...)>;

    int Subscribe(Callback fn) {
        (depth ? added : subs).push_back({++lastId, std::move(fn)});
        return lastId;
    }
    void Unsubscribe(int token) {
        for (auto& s : subs)
            if (s.id == token) s.id = 0;
        for (auto& s : added)
            if (s.id == token) s.id = 0;
        if (depth == 0) Compact();
    }
    void Clear() {
        for (auto& s : subs) s.id = 0;
        for (auto& s : added) s.id = 0;
        if (depth == 0) Compact();
    }
    bool Empty() const {
        for (auto& s : subs)
            if (s.id) return false;
        for (auto& s : added)
            if (s.id) return false;
        return true;
    }
    void Invoke(Args... args) {
        ++depth;
        size_t n = subs.size();
        for (size_t i = 0; i < n; ++i)
            if (subs[i].id) subs[i].fn(args...);
        if (--depth == 0) Compact();
    }

private:
    struct Sub {
        int id;
        Callback fn;
    };
    void Compact() {
        for (auto& s : added) subs.push_back(std::move(s));
        added.clear();
        std::erase_if(subs, [](const Sub& s) { return s.id == 0; });
    }
    std::vector<Sub> subs;
    std::vector<Sub> added;  // subscribed during an invocation
    int lastId = 0;
    int depth = 0;
};

}  // namespace eng
