/*
 * Switches a tile's looks by activating objects. It stores no locked or selected state, so the
 * order of calls decides what is seen.
 */
#include "game/shop/SkinRetakeButtonVisuals.h"

#include "engine/core/GameObject.h"

namespace {
void Show(eng::Handle<eng::GameObject>& h, bool on) {
    if (eng::GameObject* go = h.Get()) go->SetActive(on);
}
}  // namespace

void SkinRetakeButtonVisuals::SetVisual(const std::string& dataId, const std::string& icon) {
    Data = dataId;
    for (auto& i : Icons)
        if (eng::Image* img = i.Get()) img->sprite = icon;
}

void SkinRetakeButtonVisuals::SetSelected(bool v) {
    for (auto& s : SelectedVisuals) Show(s, v);
}

// True means locked here. It also clears the next-to-unlock look, so SetAsNextUnlock has to come
// after it.
void SkinRetakeButtonVisuals::SetUnlocked(bool locked) {
    Show(LockedVisuals, locked);
    Show(UnLockedVisuals, !locked);
    Show(NextToUnlockVisuals, false);
}

void SkinRetakeButtonVisuals::SetAsNextUnlock() {
    Show(NextToUnlockVisuals, true);
    Show(LockedVisuals, false);
}
