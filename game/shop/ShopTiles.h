// The shop tiles: one per catalogue record, showing its picture, whether it is owned and
// whether it is worn; a click on an owned tile chooses it in the owning window. An advanced
// tile hands its looks to its SkinRetakeButtonVisuals block instead.
#pragma once
#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "game/shop/SkinRetakeButtonVisuals.h"
#include "game/shop/SkinSettings.h"
#include "game/shop/TrickSettings.h"

// Declared only, since the tiles here just hold handles and pointers to the windows; the source
// file includes the full classes.
class SkinShopWindow;
class TrickShopWindow;

// A tile for one skin record. The handles and isAdvanced are reflected and so come from data,
// while locked, skinData and skinShopWindow are not and must be supplied by Setup.
class SkinLayoutElement : public eng::Component {
    ENG_COMPONENT(SkinLayoutElement, eng::Component)
public:
    eng::Handle<eng::Button> selectButton, unlockRVSkinButton;
    eng::Handle<eng::Image> silouhetteIcon, skinIcon, lockIcon, checkIcon, shineIcon;
    eng::Handle<eng::GameObject> questionMarkIcon;
    // Chooses which looks SetLocked drives: the RetakeVisuals block when true, the tile's own
    // icons and button when false.
    bool isAdvanced = false;
    eng::Handle<SkinRetakeButtonVisuals> RetakeVisuals;

    // Starts true, so a tile refuses clicks until Setup says otherwise.
    bool locked = true;
    // A shared reference to the record, not a copy, and the same one is handed to the window on a
    // click.
    SkinRef skinData;
    // Resolved on each use, and a click without a window does nothing.
    eng::Handle<SkinShopWindow> skinShopWindow;

    // Can be called again to show another record; it overwrites the record, owner and both states.
    void Setup(const SkinRef& data, bool isLocked, bool selected, SkinShopWindow* owner);
    void SetSelected(bool selected);
    void SetLocked(bool isLocked);
    void OnClick();
    // Offers a rewarded video for a locked skin; the unlock happens in the reward callback, not in
    // this call.
    void OnPressedUnlockRVSkin();

    void Awake() override;

    static void Reflect(eng::TypeBuilder<SkinLayoutElement>& t) {
        t.Field("selectButton", &SkinLayoutElement::selectButton)
            .Field("unlockRVSkinButton", &SkinLayoutElement::unlockRVSkinButton)
            .Field("silouhetteIcon", &SkinLayoutElement::silouhetteIcon)
            .Field("skinIcon", &SkinLayoutElement::skinIcon)
            .Field("lockIcon", &SkinLayoutElement::lockIcon)
            .Field("checkIcon", &SkinLayoutElement::checkIcon)
            .Field("shineIcon", &SkinLayoutElement::shineIcon)
            .Field("questionMarkIcon", &SkinLayoutElement::questionMarkIcon)
            .Field("isAdvanced", &SkinLayoutElement::isAdvanced)
            .Field("RetakeVisuals", &SkinLayoutElement::RetakeVisuals)
            .Method("OnClick", &SkinLayoutElement::OnClick)
            .Method("OnPressedUnlockRVSkin", &SkinLayoutElement::OnPressedUnlockRVSkin);
    }
};

// The trick counterpart of the skin tile, without a video unlock button. Its run-time fields are
// likewise left out of Reflect and filled by Setup.
class TrickLayoutElement : public eng::Component {
    ENG_COMPONENT(TrickLayoutElement, eng::Component)
public:
    eng::Handle<eng::Button> selectButton;
    eng::Handle<eng::Image> spriteIcon;
    eng::Handle<eng::GameObject> locker, secret, selectArrow;
    bool isAdvanced = false;
    eng::Handle<SkinRetakeButtonVisuals> RetakeVisuals;

    // True until Setup runs, which keeps an unfilled tile from being chosen.
    bool locked = true;
    TrickRef trickData;
    eng::Handle<TrickShopWindow> trickShopWindow;

    void Setup(const TrickRef& data, bool isLocked, bool selected, TrickShopWindow* owner);
    void SetSelected(bool selected);
    // Updates the flag that OnClick checks as well as the looks, so call this instead of writing
    // locked directly.
    void SetLocked(bool isLocked);
    void OnClick();

    void Awake() override;

    static void Reflect(eng::TypeBuilder<TrickLayoutElement>& t) {
        t.Field("selectButton", &TrickLayoutElement::selectButton)
            .Field("spriteIcon", &TrickLayoutElement::spriteIcon)
            .Field("locker", &TrickLayoutElement::locker)
            .Field("secret", &TrickLayoutElement::secret)
            .Field("selectArrow", &TrickLayoutElement::selectArrow)
            .Field("isAdvanced", &TrickLayoutElement::isAdvanced)
            .Field("RetakeVisuals", &TrickLayoutElement::RetakeVisuals)
            .Method("OnClick", &TrickLayoutElement::OnClick);
    }
};
