/*
 * Moves a draggable button, fades the backdrop of its drop zone and turns a spinner. The pointer
 * handlers mostly record state (press time, start points, slide ends), and Update turns that state
 * into movement frame by frame. A press also asks the backdrop to appear and the release asks it
 * to go, so the two components run side by side without reading each other's state. All timing
 * uses unscaled time, so a stopped game clock does not freeze them.
 */
#include "game/editor/BubbleButton.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"
#include "game/editor/InGameEditor.h"

namespace Tarvex::Analysis {

double BubbleButton::Now() const { return gameObject->GetWorld().GetEngine().time.unscaledTime; }

// Anchored positions are in canvas units, so a pointer move is divided by the canvas scale: 100
// pixels at scale 2 give 50 units. A scale of zero or less returns the pixels undivided.
eng::Vec2 BubbleButton::ToLocal(eng::Vec2 screenDelta) const {
    eng::Canvas* canvas = eng::UiRootCanvas(gameObject);
    const float scale = canvas ? canvas->ScaleFactor() : 1.0f;
    return scale > 0 ? screenDelta / scale : screenDelta;
}

void BubbleButton::Start() {
    if (!gameObject->GetWorld().GetEngine().GetSystem<eng::UiSystem>()) eng::Log::Error("Missing EventSystem in your scene");
    if (!myRect) myRect = gameObject->GetComponent<eng::RectTransform>();
    if (eng::RectTransform* r = myRect.Get()) {
        myWidth = r->sizeDelta.x * 0.5f;
        myHeight = r->sizeDelta.y * 0.5f;
        // Resting place and current position start out equal, so Update has no slide to play
        // before the first release.
        endLerpPosition = r->anchoredPosition;
    }
    const InGameEditor* editor = InGameEditor::instance();
    // A draw of its own: the game's random stream must not depend on the editor being there.
    eng::Random pick(gameObject->GetWorld().GetEngine().config.seed ^ 0x16E0B0BBu);
    if (eng::Image* img = backgroundImage.Get(); img && editor && editor->data) img->color = editor->data->Evaluate(pick.Value());
}

// Both the pointer and the button position are kept, because a drag adds the pointer's travel to
// startPos; the button therefore does not jump to centre itself under the finger.
void BubbleButton::OnPointerDown(const eng::PointerEventData& e) {
    if (!isUsable) return;
    startTime = Now();
    startMousePos = e.position;
    if (eng::RectTransform* r = myRect.Get()) startPos = r->anchoredPosition;
    mouseDown = true;
    isDragged = false;
    if (HidePanel* p = hidePanel.Get()) p->Appear();
}

// A release without an accepted press is ignored. The click fires first, then the slide is
// prepared, and a drop on the hide area comes last and overrides that slide.
void BubbleButton::OnPointerUp(const eng::PointerEventData& e) {
    if (!isUsable || !mouseDown) return;
    mouseDown = false;
    if (!isDragged) onClickEvent.Invoke();
    eng::RectTransform* r = myRect.Get();
    eng::RectTransform* parent = parentRT.Get();
    if (r && parent) {
        const float halfW = parent->Size().x * 0.5f;
        // With a parent 1000 wide and a half width of 50, a button at x = -20 goes to -450 and one
        // at x = 20 goes to 450. The height is kept.
        const float x = r->anchoredPosition.x <= 0 ? -halfW + myWidth : halfW - myWidth;
        endLerpPosition = {x, r->anchoredPosition.y};
        startLerpPosition = r->anchoredPosition;
        lerpLenght = glm::length(endLerpPosition - startLerpPosition);
        lerpStartTime = Now();
    }
    if (eng::RectTransform* area = hideArea.Get(); area && eng::RectTransformUtility::RectangleContainsScreenPoint(area, e.position)) Hide();
    if (HidePanel* p = hidePanel.Get()) p->Disappear();
}

// Clearing isUsable makes both pointer handlers return early, while hidden selects the fall in
// Update, which is tested before isUsable.
void BubbleButton::Hide() {
    isUsable = false;
    hidden = true;
}

void BubbleButton::Update() {
    eng::RectTransform* r = myRect.Get();
    if (!r) return;
    if (hidden) {
        // Falls 100 units per frame, not per second: from y = 0 it takes 12 updates to reach
        // -1200.
        if (r->anchoredPosition.y > -1200) r->anchoredPosition.y -= 100;
        return;
    }
    if (!isUsable) return;
    eng::Transform& t = transform();
    const float scale = t.GetLocalScale().x;
    if (mouseDown) {
        // Only this line starts a drag, so a release still counts as a tap if no update has yet
        // seen more than 0.15 s pass.
        if (!isDragged && Now() - startTime > 0.15) isDragged = true;
        if (isDragged) {
            // Growth is 0.2 per update up to the cap, for example 1, 1.2, 1.4, 1.5.
            const float grown = std::min(scale + 0.2f, maxSize);
            t.SetLocalScale({grown, grown, 1});
            const eng::Vec2 pointer = gameObject->GetWorld().GetEngine().input.MousePosition();
            r->anchoredPosition = startPos + ToLocal(pointer - startMousePos);
        }
    } else {
        const float shrunk = std::max(scale - 0.2f, 1.0f);
        if (shrunk != scale) t.SetLocalScale({shrunk, shrunk, 1});
        // The length test keeps the division below from dividing by zero. A slide of 500 units at
        // speed 2500 lasts 0.2 s.
        if (r->anchoredPosition != endLerpPosition && lerpLenght > 0) {
            const float progress = std::clamp(static_cast<float>((Now() - lerpStartTime) * lerpSpeed / lerpLenght), 0.0f, 1.0f);
            r->anchoredPosition = startLerpPosition + (endLerpPosition - startLerpPosition) * progress;
        }
    }
    KeepInside();
}

void BubbleButton::KeepInside() {
    eng::RectTransform* r = myRect.Get();
    eng::RectTransform* parent = parentRT.Get();
    if (!r || !parent) return;
    const eng::Vec2 half = parent->Size() * 0.5f;
    restrictX = half.x - myWidth;
    restrictY = half.y - myHeight;
    eng::Vec2 p = r->anchoredPosition;
    // Within one unit of the limit, or past it, the position snaps to the limit on its own side:
    // with a limit of 450, 449.5 and 700 both become 450, and -700 becomes -450.
    if (std::fabs(p.x) > restrictX - 1) p.x = std::copysign(restrictX, p.x);
    if (std::fabs(p.y) > restrictY - 1) p.y = std::copysign(restrictY, p.y);
    fakeX = p.x;
    fakeY = p.y;
    if (p != r->anchoredPosition) r->anchoredPosition = p;
}

void HidePanel::Start() {
    if (eng::Image* b = background.Get()) b->color.a = backgroundOff;
    if (eng::RectTransform* l = logo.Get()) l->anchoredPosition.y = logoOffY;
}

// Only sets a deadline. A tap released before it switches the mode to disappearing, so the
// backdrop never shows.
void HidePanel::Appear() {
    mode = Mode::appearing;
    appearAt = gameObject->GetWorld().GetEngine().time.unscaledTime + delayAppear;
}

void HidePanel::Disappear() { mode = Mode::disappearing; }

// Steps are per update and start from the current values, so a change of direction midway
// continues without a jump. A full fade in takes 20 updates and the logo's rise 13; the mode turns
// idle on the first update in which neither had to move.
void HidePanel::Update() {
    eng::Image* b = background.Get();
    eng::RectTransform* l = logo.Get();
    if (mode == Mode::appearing) {
        if (gameObject->GetWorld().GetEngine().time.unscaledTime < appearAt) return;
        bool busy = false;
        if (b && b->color.a < backgroundOn) {
            b->color.a = std::min(b->color.a + backgroundSpeedAppear, backgroundOn);
            busy = true;
        }
        if (l && l->anchoredPosition.y < logoOnY) {
            l->anchoredPosition.y = std::min(l->anchoredPosition.y + logoSpeedAppear, logoOnY);
            busy = true;
        }
        if (!busy) mode = Mode::idle;
    } else if (mode == Mode::disappearing) {
        bool busy = false;
        if (b && b->color.a > backgroundOff) {
            b->color.a = std::max(b->color.a - backgroundSpeedDisappear, backgroundOff);
            busy = true;
        }
        if (l && l->anchoredPosition.y > logoOffY) {
            l->anchoredPosition.y = std::max(l->anchoredPosition.y - logoSpeedDisappear, logoOffY);
            busy = true;
        }
        if (!busy) mode = Mode::idle;
    }
}

void Loading::Update() {
    const float dt = static_cast<float>(gameObject->GetWorld().GetEngine().time.unscaledDeltaTime);
    // Multiplying on the right turns the object about its own axis; a 0.02 s frame gives -4
    // degrees.
    transform().SetLocalRotation(transform().GetLocalRotation() * eng::EulerToQuat({0, 0, -200 * dt}));
}

}  // namespace Tarvex::Analysis
