// What the event system tells a component about the pointer: where it is, how it moved since
// the last frame, where it was pressed and which objects it pressed, entered and drags. One
// instance lives in the UiSystem and is handed to each pointer hook by reference.
//
// PointerHandler marks a component that takes pointer events bubbling up from its children
// (a Button takes the clicks of its label, a ScrollRect the drags of its rows). Components
// without the mark still get the events of their own object when no handler sits above it.
#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace eng {

struct PointerEventData {
    Vec2 position{0, 0};       // screen pixels, origin bottom-left
    Vec2 delta{0, 0};          // movement since the previous frame
    Vec2 pressPosition{0, 0};  // where the current press began
    int button = 0;            // 0: the primary button or the finger
    int pointerId = 0;
    int clickCount = 0;        // consecutive clicks on the same object
    double clickTime = 0;      // unscaled time of the last click
    bool dragging = false;     // moved past the drag threshold while held
    bool eligibleForClick = false;
    bool overUi = false;       // the object under the pointer is UI (else a world object or none)
    Handle<GameObject> pointerCurrentRaycast;  // topmost object under the pointer this frame
    Handle<GameObject> pointerEnter;           // same, as delivered to enter/exit
    Handle<GameObject> pointerPress;           // the object that took the press
    Handle<GameObject> rawPointerPress;        // the object hit at the press
    Handle<GameObject> pointerDrag;            // the object that takes drags of this press
};

// Bit set of pointer events.
enum PointerEvents : unsigned {
    kPointerDown = 1u << 0,
    kPointerUp = 1u << 1,
    kPointerClick = 1u << 2,
    kPointerEnter = 1u << 3,
    kPointerExit = 1u << 4,
    kPointerDrag = 1u << 5,
    kPointerAll = (1u << 6) - 1,
};

class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    // The events this component takes for its children.
    virtual unsigned HandledPointerEvents() const { return kPointerAll; }
};

}  // namespace eng
