/*
 * Turns queued raw events into the state the game polls during a frame. BeginFrame clears the
 * previous frame's edges and keys, then drains the queue in order until a second transition would
 * be needed.
 */
#include "engine/core/Input.h"

#include <algorithm>

namespace eng {

bool Input::GetKeyDown(std::string_view key) const {
    return std::find(keysDown.begin(), keysDown.end(), key) != keysDown.end();
}

void Input::QueuePointerDown(Vec2 pos) { queue.push_back({Kind::Down, pos, {}}); }
void Input::QueuePointerUp(Vec2 pos) { queue.push_back({Kind::Up, pos, {}}); }
void Input::QueuePointerMove(Vec2 pos) { queue.push_back({Kind::Move, pos, {}}); }
void Input::QueueKey(std::string key) { queue.push_back({Kind::Key, {}, std::move(key)}); }

void Input::BeginFrame() {
    pressedThisFrame = releasedThisFrame = false;
    keysDown.clear();
    bool transitioned = false;
    while (!queue.empty()) {
        Raw& r = queue.front();
        if (r.kind == Kind::Move) {
            position = r.pos;
        } else if (r.kind == Kind::Key) {
            keysDown.push_back(std::move(r.key));
        } else {
            // With Down, Up, Move queued, the first frame stops at Up, and the Move behind it
            // waits too, which keeps positions in step with presses.
            if (transitioned) break;  // the next transition waits for the next frame
            bool down = r.kind == Kind::Down;
            position = r.pos;
            // A Down while already held only moves the pointer and leaves the frame's transition
            // unused.
            if (down != held) {
                held = down;
                (down ? pressedThisFrame : releasedThisFrame) = true;
                transitioned = true;
            }
        }
        queue.pop_front();
    }
}

void Input::Reset() {
    queue.clear();
    keysDown.clear();
    held = pressedThisFrame = releasedThisFrame = false;
}

}  // namespace eng
