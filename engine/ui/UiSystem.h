// The event system and draw-list builder of the UI, installed once per engine:
//   auto& ui = engine.AddSystem<UiSystem>(engine);
// Each frame, before the physics steps, it hit-tests the pointer against the UI (topmost
// element with a raycast-target graphic whose canvas groups block raycasts) and delivers
// enter / exit, down, up, click (down and up on the same element) and drag to the components of
// the object that handles each: the first object from the hit upwards with a PointerHandler
// component taking that event (Button, Toggle, Slider, ScrollRect...), else the hit object
// itself. When no UI is hit, worldRaycaster (set by whoever links physics) names the 3D object
// under the pointer, which receives the same events. Typed keys go to the focused InputField.
//
// BuildDraws turns the visible UI into the renderer's overlay items once per drawn frame.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/FrameDesc.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/UiTree.h"

namespace eng {

class Canvas;
class InputField;
class Text;

class UiSystem : public EngineSystem {
public:
    explicit UiSystem(Engine& engine) : engine(engine) {}

    std::function<GameObject*(Vec2 screen)> worldRaycaster;
    // Sprite asset path to renderer texture id (-1 when missing); unset: plain colour.
    std::function<int(const std::string& path)> spriteLoader;
    // Width of a line of text at a font size, in the same units; unset: an estimate.
    std::function<float(std::string_view text, float fontSize)> measureText;
    float dragThreshold = 10;       // screen pixels the pointer moves before a drag starts
    double multiClickSeconds = 0.3;  // presses closer than this count up clickCount

    void PreUpdate() override;

    const PointerEventData& Pointer() const { return pointer; }
    // The pointer is over an element that takes touches (game input should ignore it).
    bool IsPointerOverUI() const { return overUi; }
    bool IsPointerOverGameObject() const { return overUi; }
    GameObject* PointerWorldObject() const { return worldHit.Get(); }

    // The topmost UI object taking touches at the screen point, or nullptr.
    GameObject* UiHit(Vec2 screen);
    // The screen point at the centre of the object's rectangle.
    Vec2 ClickAt(GameObject* go);
    // Active, under an enabled canvas, visible (alpha > 0), not made transparent to touches by
    // a canvas group, and a press at its centre reaches it (nothing else covers it).
    bool IsClickable(GameObject* go);
    std::optional<Vec2> ClickPoint(GameObject* go);

    InputField* Focused() const;
    void SetFocus(InputField* field);

    // The size a text is drawn at in its rectangle: its fontSize, or with best fit the largest
    // size down to its minimum at which every line fits the rectangle's width and all lines its height.
    float DrawnFontSize(Text& text, Vec2 rectSize);

    // Replaces out with the visible UI for a window of that size (pixels, origin top-left).
    // Items left in out from the previous call are reused, so keep the same vector (do not
    // clear it) for steady frames not to allocate.
    void BuildDraws(std::vector<render::UiDraw>& out, int windowW, int windowH);

    void MarkCanvasesChanged() { canvasesChanged = true; }
    const UiTree& Tree() { RebuildTree(); return tree; }

private:
    void RebuildTree();
    GameObject* HandlerFor(GameObject* hit, unsigned kind) const;
    void Deliver(GameObject* target, unsigned kind);
    void UpdateHover(GameObject* target);
    void Press(GameObject* current);
    void Drag(bool moved);
    void Release(GameObject* current);
    void ProcessKeys();
    float Measure(std::string_view text, float fontSize) const;
    void EmitText(const UiNode& n, std::vector<render::UiDraw>& out, size_t& used, Vec2 windowScale, float windowH);
    // Breaks the text into `lines` at a font size; returns the widest line's width.
    float BreakLines(std::string_view s, float fontSize, float width, bool wrapping);

    Engine& engine;
    UiTree tree;
    std::vector<Handle<Canvas>> canvases;
    std::vector<Canvas*> ordered;
    bool canvasesChanged = true;

    PointerEventData pointer;
    bool havePosition = false;
    bool overUi = false;
    Handle<GameObject> worldHit;
    Handle<GameObject> clickTarget;
    Handle<GameObject> lastClickTarget;
    Handle<GameObject> hoverTarget;
    std::vector<Handle<GameObject>> hoverChain;
    std::vector<GameObject*> chainScratch;
    Handle<InputField> focused;
    std::vector<std::pair<size_t, size_t>> lines;
};

}  // namespace eng
