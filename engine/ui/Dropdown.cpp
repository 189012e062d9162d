/*
 * Keeps the chosen index within the options and its caption in step, and builds the open list as
 * temporary objects under the root canvas. Opening creates a blocker and then a panel of button
 * rows; a click on either leads back to Hide, which destroys both. The list handle doubles as the
 * open or closed state.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

namespace eng {

int Dropdown::Clamp(int index) const {
    return options.empty() ? 0 : std::clamp(index, 0, static_cast<int>(options.size()) - 1);
}

void Dropdown::SetValue(int index) {
    // Clamping comes before the comparison, so with three options and value 2, SetValue(9) becomes
    // 2 and raises no event.
    index = Clamp(index);
    if (index == value) return;
    SetValueWithoutNotify(index);
    onValueChanged.Invoke(value);
}

void Dropdown::SetValueWithoutNotify(int index) {
    value = Clamp(index);
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& more) {
    options.insert(options.end(), more.begin(), more.end());
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    options.clear();
    value = 0;
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    Text* caption = captionText.Get();
    if (!caption) return;
    const std::string& shown = options.empty() ? std::string() : options[static_cast<size_t>(Clamp(value))];
    // Writes the text only when it differs, leaving an up-to-date caption untouched.
    if (caption->text != shown) caption->text = shown;
}

void Dropdown::OnPointerClick(const PointerEventData&) {
    if (!IsInteractable()) return;
    if (IsExpanded()) Hide();
    else Show();
}

namespace {
// Anchors at opposite corners with no extra size make the rectangle follow its parent's.
RectTransform* Stretch(GameObject* go) {
    auto* rt = go->AddComponent<RectTransform>();
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    rt->sizeDelta = {0, 0};
    return rt;
}
}  // namespace

void Dropdown::Show() {
    if (IsExpanded() || !IsInteractable()) return;
    Canvas* canvas = UiRootCanvas(gameObject);
    if (!canvas) return;
    World& world = gameObject->GetWorld();
    GameObject* root = canvas->gameObject;

    // Created before the panel because later siblings lie on top: the rows get their clicks first
    // and the blocker takes those beside them.
    GameObject* block = world.CreateObject("Blocker", root);
    Stretch(block);
    block->AddComponent<Image>()->color = {0, 0, 0, 0};
    // The blocker and rows sit under the canvas, not under the dropdown, so their listeners hold a
    // handle and do nothing once the dropdown is gone.
    Handle<Dropdown> self(this);
    block->AddComponent<Button>()->onClick.AddListener([self] {
        if (Dropdown* d = self.Get()) d->Hide();
    });
    blocker = block;

    // The list hangs from the dropdown's bottom-left corner, as wide as the dropdown.
    const UiFrame rootFrame = UiFrameOf(root);
    const UiRect own = UiFrameOf(gameObject).ScreenBounds();
    UiMatrix toCanvas;
    if (!rootFrame.toScreen.Inverse(toCanvas)) return;
    // Bounds are in screen pixels while the panel is laid out in canvas units, so the corner and
    // the width go through the inverse of the root's transform.
    const Vec2 corner = toCanvas.Apply(own.min);
    const float width = toCanvas.ApplyVector({own.size.x, 0}).x;

    GameObject* panel = world.CreateObject("Dropdown List", root);
    auto* prt = panel->AddComponent<RectTransform>();
    prt->anchorMin = prt->anchorMax = {0, 0};
    prt->pivot = {0, 1};
    // The panel is anchored at the root's lower-left corner, so the offset is measured from there:
    // with the rectangle's minimum at (-540, -960), a corner at (-200, 100) gives (340, 1060). The
    // top-left pivot makes the list grow downwards.
    prt->anchoredPosition = corner - rootFrame.rect.min;
    prt->sizeDelta = {width, itemHeight * static_cast<float>(options.size())};
    panel->AddComponent<Image>()->color = listColor;
    list = panel;

    for (size_t i = 0; i < options.size(); ++i) {
        GameObject* item = world.CreateObject("Item " + std::to_string(i), panel);
        auto* irt = item->AddComponent<RectTransform>();
        irt->anchorMin = {0, 1};
        irt->anchorMax = {1, 1};
        irt->pivot = {0.5f, 1};
        irt->sizeDelta = {0, itemHeight};
        // Rows stack down from the panel's top edge: at height 80, row 2 starts at -160.
        irt->anchoredPosition = {0, -itemHeight * static_cast<float>(i)};
        auto* bg = item->AddComponent<Image>();
        bg->color = static_cast<int>(i) == value ? Color{0.85f, 0.85f, 0.85f, 1} : Color{1, 1, 1, 0};
        const int index = static_cast<int>(i);
        item->AddComponent<Button>()->onClick.AddListener([self, index] {
            if (Dropdown* d = self.Get()) {
                // The value is set first, so onValueChanged listeners run while the list is still
                // open.
                d->SetValue(index);
                d->Hide();
            }
        });
        GameObject* label = world.CreateObject("Label", item);
        Stretch(label);
        auto* text = label->AddComponent<Text>();
        text->text = options[i];
        text->color = itemTextColor;
        text->fontSize = itemHeight * 0.5f;
        // Lets the click reach the row's button instead of stopping at its label.
        text->raycastTarget = false;
    }
}

void Dropdown::Hide() {
    World& world = gameObject->GetWorld();
    if (GameObject* l = list.Get()) world.Destroy(l);
    if (GameObject* b = blocker.Get()) world.Destroy(b);
    // Clearing the handles makes IsExpanded false at once. With nothing open the whole method does
    // nothing, so OnDisable can call it freely.
    list.Reset();
    blocker.Reset();
}

}  // namespace eng
