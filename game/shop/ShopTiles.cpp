/*
 * Fills the skin and trick tiles and turns their clicks into calls on the owning shop window.
 * Setup stores the record and the owner, then applies the selected and locked looks; Awake
 * connects the buttons to the click handlers. A tile does not select itself on a click: it passes
 * its record to the window. Both tile kinds follow the same pattern and differ in their icons and
 * in the skin tile's rewarded unlock.
 */
#include "game/shop/ShopTiles.h"

#include <type_traits>

#include "engine/core/GameObject.h"
#include "game/core/QX_GAME.h"
#include "game/shop/ShopWindowParts.h"
#include "game/shop/SkinShopWindow.h"
#include "game/shop/TrickShopWindow.h"

namespace {
// A handle to a GameObject is switched directly, a handle to a component through the object it
// sits on. The choice is made at compile time because the two types have different members.
template <class T>
void Show(eng::Handle<T>& h, bool on) {
    if (T* c = h.Get()) {
        if constexpr (std::is_same_v<T, eng::GameObject>) c->SetActive(on);
        else c->gameObject->SetActive(on);
    }
}
}  // namespace

// ---- Skin tile ----

void SkinLayoutElement::Awake() {
    if (eng::Button* b = selectButton.Get()) b->onClick.AddListener([self = eng::Handle<SkinLayoutElement>(this)] {
            if (SkinLayoutElement* e = self.Get()) e->OnClick();
        });
    if (eng::Button* b = unlockRVSkinButton.Get()) b->onClick.AddListener([self = eng::Handle<SkinLayoutElement>(this)] {
            if (SkinLayoutElement* e = self.Get()) e->OnPressedUnlockRVSkin();
        });
}

// The record and owner are stored first, since OnClick needs both. With an empty record the old
// pictures and object name stay, and clicks are ignored.
void SkinLayoutElement::Setup(const SkinRef& data, bool isLocked, bool selected, SkinShopWindow* owner) {
    skinData = data;
    skinShopWindow = owner;
    if (data) {
        if (eng::Image* i = silouhetteIcon.Get()) i->sprite = data->icon;
        if (eng::Image* i = skinIcon.Get()) i->sprite = data->icon;
        gameObject->name = data->id;
    }
    SetSelected(selected);
    SetLocked(isLocked);
    if (isAdvanced)
        if (SkinRetakeButtonVisuals* v = RetakeVisuals.Get()) {
            v->SetVisual(data ? data->id : std::string(), data ? data->icon : std::string());
            // The block's callback leads to the same OnClick as the tile's own button, so the
            // locked check applies on both paths.
            v->SetCallback([self = eng::Handle<SkinLayoutElement>(this)] {
                if (SkinLayoutElement* e = self.Get()) e->OnClick();
            });
        }
}

void SkinLayoutElement::SetSelected(bool selected) {
    Show(checkIcon, selected);
    if (SkinRetakeButtonVisuals* v = RetakeVisuals.Get()) v->SetSelected(selected);
}

// The flag is stored before the advanced branch returns, because OnClick and OnPressedUnlockRVSkin
// read it for both kinds of tile.
void SkinLayoutElement::SetLocked(bool isLocked) {
    locked = isLocked;
    if (isAdvanced) {
        if (SkinRetakeButtonVisuals* v = RetakeVisuals.Get()) v->SetUnlocked(isLocked);
        return;
    }
    if (eng::Button* b = selectButton.Get()) b->interactable = !isLocked;
    Show(questionMarkIcon, isLocked);
    Show(skinIcon, !isLocked);
    // Only ever hides the lock icon; locking the tile leaves that icon as it was.
    if (!isLocked) Show(lockIcon, false);
}

void SkinLayoutElement::OnClick() {
    // A locked record is never chosen, whatever the tile's looks offer.
    if (locked || !skinData) return;
    if (SkinShopWindow* w = skinShopWindow.Get()) w->OnLayoutElementClick(skinData);
}

// Does nothing on a tile that is already unlocked or has no window. The reward callback resolves
// the tile and its window again, as either may be gone by then, and unlocks through the window
// before announcing the skin.
void SkinLayoutElement::OnPressedUnlockRVSkin() {
    SkinShopWindow* w = skinShopWindow.Get();
    if (!w || !locked) return;
    shop::OfferRewarded(w->canvasGroup, "Unlock_Skin", [self = eng::Handle<SkinLayoutElement>(this)] {
        SkinLayoutElement* e = self.Get();
        SkinShopWindow* win = e ? e->skinShopWindow.Get() : nullptr;
        if (!win) return;
        win->UnlockSkin(e, "video");
        if (QX_GAME* g = QX_GAME::Instance(); g && e->skinData) g->ShowNewUnlock(*e->skinData);
        if (eng::CanvasGroup* cg = win->canvasGroup.Get()) cg->interactable = true;
        Show(e->unlockRVSkinButton, false);
    });
}

// ---- Trick tile ----

void TrickLayoutElement::Awake() {
    if (eng::Button* b = selectButton.Get()) b->onClick.AddListener([self = eng::Handle<TrickLayoutElement>(this)] {
            if (TrickLayoutElement* e = self.Get()) e->OnClick();
        });
}

// Same order as the skin tile: record and owner first, then looks, then the advanced block.
void TrickLayoutElement::Setup(const TrickRef& data, bool isLocked, bool selected, TrickShopWindow* owner) {
    trickData = data;
    trickShopWindow = owner;
    if (data) {
        if (eng::Image* i = spriteIcon.Get()) i->sprite = data->icon;
        gameObject->name = data->id;
    }
    SetSelected(selected);
    SetLocked(isLocked);
    if (isAdvanced)
        if (SkinRetakeButtonVisuals* v = RetakeVisuals.Get()) {
            v->SetVisual(data ? data->id : std::string(), data ? data->icon : std::string());
            v->SetCallback([self = eng::Handle<TrickLayoutElement>(this)] {
                if (TrickLayoutElement* e = self.Get()) e->OnClick();
            });
        }
}

void TrickLayoutElement::SetSelected(bool selected) {
    Show(selectArrow, selected);
    if (SkinRetakeButtonVisuals* v = RetakeVisuals.Get()) v->SetSelected(selected);
}

void TrickLayoutElement::SetLocked(bool isLocked) {
    locked = isLocked;
    if (isAdvanced) {
        if (SkinRetakeButtonVisuals* v = RetakeVisuals.Get()) v->SetUnlocked(isLocked);
        return;
    }
    if (eng::Button* b = selectButton.Get()) b->interactable = !isLocked;
    if (eng::Image* i = spriteIcon.Get()) {
        // The tint multiplies nothing away when white; black leaves only the shape. A locked icon
        // is also switched off, so the secret object stands in its place.
        i->color = isLocked ? eng::Color{0, 0, 0, 1} : eng::Color{1, 1, 1, 1};
        i->gameObject->SetActive(!isLocked);
    }
    Show(secret, isLocked);
    // Hidden in both states; the secret object alone marks a locked trick.
    Show(locker, false);
}

void TrickLayoutElement::OnClick() {
    if (locked || !trickData) return;
    if (TrickShopWindow* w = trickShopWindow.Get()) w->OnLayoutElementClick(trickData);
}
