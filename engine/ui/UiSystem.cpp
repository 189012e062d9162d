/*
 * Turns the frame's mouse, touch and key state into hook calls on components. PreUpdate rebuilds
 * the element tree, finds the object under the pointer, then runs hover, press or drag, release
 * and keys in that order. The press records which objects own the press, drag and click, and later
 * steps compare against those records until the release clears them. Objects are remembered
 * through handles, because a hook may destroy them between steps.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"

namespace eng {

namespace {

// Every key name an input field understands, probed when any key went down this frame.
const std::vector<std::string>& KeyNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> v;
        // The printable ASCII characters from '!' to '~'; the space goes by its name below.
        for (char c = 0x21; c < 0x7F; ++c) v.emplace_back(1, c);
        for (const char* n : {"space", "backspace", "return", "enter", "keypad enter", "escape"}) v.emplace_back(n);
        for (char c : std::string_view("0123456789.-")) v.push_back(std::string("keypad ") + c);
        return v;
    }();
    return names;
}

// Takes exactly one kind, not a combination of bits.
void CallHook(Component* c, unsigned kind, const PointerEventData& e) {
    switch (kind) {
        case kPointerDown: c->OnPointerDown(e); break;
        case kPointerUp: c->OnPointerUp(e); break;
        case kPointerClick: c->OnPointerClick(e); break;
        case kPointerEnter: c->OnPointerEnter(e); break;
        case kPointerExit: c->OnPointerExit(e); break;
        case kPointerDrag: c->OnDrag(e); break;
        default: break;
    }
}

const char* HookName(unsigned kind) {
    switch (kind) {
        case kPointerDown: return "OnPointerDown";
        case kPointerUp: return "OnPointerUp";
        case kPointerClick: return "OnPointerClick";
        case kPointerEnter: return "OnPointerEnter";
        case kPointerExit: return "OnPointerExit";
        default: return "OnDrag";
    }
}

}  // namespace

void UiSystem::RebuildTree() {
    // The world is searched only after MarkCanvasesChanged; other rebuilds reuse the stored
    // handles.
    if (canvasesChanged) {
        canvasesChanged = false;
        ordered.clear();
        engine.world.FindObjectsOfType<Canvas>(ordered, true);
        canvases.assign(ordered.begin(), ordered.end());
    }
    ordered.clear();
    for (const Handle<Canvas>& h : canvases) {
        Canvas* c = h.Get();
        // Checked on every rebuild, so a canvas destroyed or disabled since the search drops out
        // without a new one.
        if (!c || !c->IsActiveAndEnabled() || !c->IsRootCanvas()) continue;
        // Insertion keeps canvases of equal order in creation order.
        auto at = std::upper_bound(ordered.begin(), ordered.end(), c,
                                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
        ordered.insert(at, c);
    }
    tree.Build(ordered, engine.app.screenWidth, engine.app.screenHeight);
}

// Walks from the hit object to the root and returns the first object with an enabled handler for
// the kind. A press on a label inside a button thus reaches the button. Returns null when nobody
// takes the event.
GameObject* UiSystem::HandlerFor(GameObject* hit, unsigned kind) const {
    for (GameObject* o = hit; o; o = o->transform.Parent())
        for (auto& comp : o->Components())
            if (auto* h = dynamic_cast<PointerHandler*>(comp.get());
                h && comp->IsActiveAndEnabled() && (h->HandledPointerEvents() & kind))
                return o;
    return nullptr;
}

void UiSystem::Deliver(GameObject* target, unsigned kind) {
    const Handle<GameObject> h(target);
    // By index and re-resolved: a hook may add components or destroy the object.
    for (size_t i = 0;; ++i) {
        GameObject* go = h.Get();
        // The size is read again on each pass, so components added by a hook are reached too.
        if (!go || !go->ActiveInHierarchy() || i >= go->Components().size()) return;
        Component* c = go->Components()[i].get();
        if (!c->IsActiveAndEnabled() || c->IsDestroyRequested()) continue;
        engine.world.Guard(c, HookName(kind), [&] { CallHook(c, kind, pointer); });
    }
}

void UiSystem::PreUpdate() {
    const Input& in = engine.input;
    RebuildTree();
    const Vec2 pos = in.MousePosition();
    const bool down = in.GetMouseButtonDown(), up = in.GetMouseButtonUp(), held = in.GetMouseButton();
    // The first frame has no earlier position, so its delta is zero instead of a jump from the
    // origin.
    pointer.delta = havePosition ? pos - pointer.position : Vec2(0, 0);
    pointer.position = pos;
    havePosition = true;
    const bool moved = pointer.delta != Vec2(0, 0);

    const int hit = tree.Hit(pos);
    GameObject* current = hit >= 0 ? tree.Nodes()[static_cast<size_t>(hit)].object : nullptr;
    overUi = current != nullptr;
    // UI hides the world behind it. The world ray is cast only when the pointer moves or its
    // button is in use; otherwise the last world hit stands.
    if (current) worldHit.Reset();
    else if (worldRaycaster && (down || up || moved || held)) worldHit = worldRaycaster(pos);
    if (!current) current = worldHit.Get();
    pointer.overUi = overUi;
    pointer.pointerCurrentRaycast = current;

    // A finger that is lifted hovers nothing; a mouse hovers wherever it is.
    const bool present = engine.app.platform == Platform::Desktop || held || down;
    // On a release frame hover waits until after Release, so a lifted finger's up and click arrive
    // before its exit.
    if (!up) UpdateHover(present ? current : nullptr);
    if (down) Press(current);
    else if (held) Drag(moved);
    // Not an else: a press and release within one frame run both Press and Release.
    if (up) {
        Release(current);
        UpdateHover(present ? current : nullptr);
    }
    ProcessKeys();
}

void UiSystem::UpdateHover(GameObject* target) {
    // A null target with a chain left over means the hovered object is gone, so its surviving
    // ancestors still need their exit.
    if (target == hoverTarget.Get() && (target || hoverChain.empty())) return;
    chainScratch.clear();
    for (GameObject* o = target; o; o = o->transform.Parent()) chainScratch.push_back(o);
    pointer.pointerEnter = target;
    hoverTarget = target;
    // The chain holds the target and all its ancestors. Only objects missing from the new chain
    // get an exit, so moving between two children of a panel sends the panel nothing.
    for (const Handle<GameObject>& old : hoverChain) {
        GameObject* o = old.Get();
        if (o && std::find(chainScratch.begin(), chainScratch.end(), o) == chainScratch.end()) Deliver(o, kPointerExit);
    }
    for (GameObject* o : chainScratch) {
        const bool had = std::find(hoverChain.begin(), hoverChain.end(), Handle<GameObject>(o)) != hoverChain.end();
        if (!had) Deliver(o, kPointerEnter);
    }
    hoverChain.clear();
    for (GameObject* o : chainScratch) hoverChain.emplace_back(o);
}

void UiSystem::Press(GameObject* current) {
    pointer.pressPosition = pointer.position;
    pointer.rawPointerPress = current;
    pointer.dragging = false;
    pointer.eligibleForClick = current != nullptr;

    // A press anywhere but on the focused field ends its edit.
    if (InputField* f = focused.Get(); f && !(current && current->transform.IsChildOf(f->gameObject))) SetFocus(nullptr);

    GameObject* pressTarget = current ? HandlerFor(current, kPointerDown) : nullptr;
    // With no handler up the hierarchy, the hit object itself receives the event.
    if (!pressTarget) pressTarget = current;
    GameObject* click = current ? HandlerFor(current, kPointerClick) : nullptr;
    if (!click) click = current;
    GameObject* drag = current ? HandlerFor(current, kPointerDrag) : nullptr;
    // Falling back to the press target makes both the same object, so Drag will not cancel that
    // press.
    if (!drag) drag = pressTarget;

    const double now = engine.time.unscaledTime;
    // Counts quick presses on one target: at 1.0, 1.2 and 1.6 seconds with a 0.3 limit the counts
    // are 1, 2 and 1.
    if (click && click == lastClickTarget.Get() && now - pointer.clickTime < multiClickSeconds) ++pointer.clickCount;
    else pointer.clickCount = 1;
    pointer.clickTime = now;
    lastClickTarget = click;

    pointer.pointerPress = pressTarget;
    pointer.pointerDrag = drag;
    clickTarget = click;
    if (pressTarget) Deliver(pressTarget, kPointerDown);
}

void UiSystem::Drag(bool moved) {
    if (!moved) return;
    GameObject* drag = pointer.pointerDrag.Get();
    // Measured from the press position, not per frame: a move of (6, 8) is 10 long and meets the
    // default threshold. Once started, the drag lasts until the release.
    if (!pointer.dragging && glm::length(pointer.position - pointer.pressPosition) >= dragThreshold) {
        pointer.dragging = true;
        // A drag taken by another object (the scroll view around a button) cancels the press.
        if (GameObject* press = pointer.pointerPress.Get(); press && press != drag) {
            Deliver(press, kPointerUp);
            // The pressed object has had its up already, so Release must send it neither a second
            // up nor a click.
            pointer.eligibleForClick = false;
            pointer.pointerPress.Reset();
            clickTarget.Reset();
        }
    }
    if (pointer.dragging && drag) Deliver(drag, kPointerDrag);
}

void UiSystem::Release(GameObject* current) {
    // Goes to the pressed object even when the pointer has since left it.
    if (GameObject* press = pointer.pointerPress.Get()) Deliver(press, kPointerUp);
    GameObject* click = current ? HandlerFor(current, kPointerClick) : nullptr;
    if (!click) click = current;
    // The handler under the pointer must be the one recorded at the press. A drag handled by the
    // pressed object itself does not prevent the click.
    if (pointer.eligibleForClick && click && click == clickTarget.Get()) Deliver(click, kPointerClick);
    pointer.pointerPress.Reset();
    pointer.rawPointerPress.Reset();
    pointer.pointerDrag.Reset();
    pointer.dragging = false;
    pointer.eligibleForClick = false;
    clickTarget.Reset();
}

InputField* UiSystem::Focused() const { return focused.Get(); }

void UiSystem::SetFocus(InputField* field) {
    InputField* old = focused.Get();
    if (old == field) return;
    // Set before the callbacks, so Focused already returns the new field while they run.
    focused = field;
    if (old) old->SetFocused(false);
    if (field) field->SetFocused(true);
}

void UiSystem::ProcessKeys() {
    InputField* f = focused.Get();
    if (!f) return;
    // A field that was disabled while focused loses the focus before it can receive keys.
    if (!f->IsActiveAndEnabled()) {
        SetFocus(nullptr);
        return;
    }
    if (!engine.input.AnyKeyDown()) return;
    for (const std::string& key : KeyNames()) {
        if (!engine.input.GetKeyDown(key)) continue;
        // Several keys going down in one frame arrive in the order of KeyNames, not in the order
        // typed.
        f->ProcessKey(key);
        // A key may end the edit or move the focus; the remaining keys must not reach the old
        // field.
        if (focused.Get() != f) return;
    }
}

GameObject* UiSystem::UiHit(Vec2 screen) {
    RebuildTree();
    const int i = tree.Hit(screen);
    return i >= 0 ? tree.Nodes()[static_cast<size_t>(i)].object : nullptr;
}

Vec2 UiSystem::ClickAt(GameObject* go) {
    const UiFrame f = UiFrameOf(go);
    return f.toScreen.Apply(f.rect.Centre());
}

bool UiSystem::IsClickable(GameObject* go) {
    if (!go || !go->ActiveInHierarchy()) return false;
    Canvas* canvas = UiRootCanvas(go);
    if (!canvas || !canvas->IsActiveAndEnabled()) return false;
    const UiGroupState g = EffectiveGroupState(go);
    if (g.alpha <= 0 || !g.blocksRaycasts) return false;
    // A hit on a descendant counts, as when a label covers the centre of its button; a hit on
    // anything unrelated means the object is covered.
    GameObject* hit = UiHit(ClickAt(go));
    return hit && hit->transform.IsChildOf(go);
}

std::optional<Vec2> UiSystem::ClickPoint(GameObject* go) {
    if (!IsClickable(go)) return std::nullopt;
    return ClickAt(go);
}

}  // namespace eng
