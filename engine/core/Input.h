// Pointer and keys as the game reads them each frame. The window or a headless script queues
// raw events; BeginFrame applies them, one press or release transition per frame, so a press
// and release queued together are seen on two consecutive frames. Positions are screen pixels
// with the origin at the bottom left.
#pragma once
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

class Input {
public:
    bool GetMouseButtonDown(int button = 0) const { return button == 0 && pressedThisFrame; }
    bool GetMouseButton(int button = 0) const { return button == 0 && held; }
    bool GetMouseButtonUp(int button = 0) const { return button == 0 && releasedThisFrame; }
    Vec2 MousePosition() const { return position; }
    int TouchCount() const { return held ? 1 : 0; }
    bool GetKeyDown(std::string_view key) const;
    bool AnyKeyDown() const { return !keysDown.empty(); }
    const std::vector<std::string>& KeysDown() const { return keysDown; }  // in the order pressed

    void QueuePointerDown(Vec2 pos);
    void QueuePointerUp(Vec2 pos);
    void QueuePointerMove(Vec2 pos);
    void QueueKey(std::string key);

    void BeginFrame();
    void Reset();

private:
    enum class Kind { Down, Up, Move, Key };
    struct Raw {
        Kind kind;
        Vec2 pos;
        std::string key;
    };
    std::deque<Raw> queue;
    std::vector<std::string> keysDown;
    Vec2 position{0, 0};
    bool held = false;
    bool pressedThisFrame = false;
    bool releasedThisFrame = false;
};

}  // namespace eng
