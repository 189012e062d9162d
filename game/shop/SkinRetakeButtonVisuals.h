// The visual block of an advanced shop tile: its icon images, the locked, unlocked,
// next-to-unlock and selected looks, and the click it reports to its tile.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"

class SkinRetakeButtonVisuals : public eng::Component {
    ENG_COMPONENT(SkinRetakeButtonVisuals, eng::Component)
public:
    std::vector<eng::Handle<eng::Image>> Icons;
    eng::Handle<eng::GameObject> LockedVisuals, UnLockedVisuals, NextToUnlockVisuals;
    std::vector<eng::Handle<eng::GameObject>> SelectedVisuals;
    std::string Data;  // id of the record shown
    std::function<void()> OnClicked;

    void SetVisual(const std::string& dataId, const std::string& icon);
    void SetSelected(bool v);
    void SetUnlocked(bool locked);  // the tiles pass their locked state
    void SetAsNextUnlock();
    void SetCallback(std::function<void()> onClick) { OnClicked = std::move(onClick); }
    void SelectClicked() {
        if (OnClicked) OnClicked();
    }

    static void Reflect(eng::TypeBuilder<SkinRetakeButtonVisuals>& t) {
        t.Field("Icons", &SkinRetakeButtonVisuals::Icons)
            .Field("LockedVisuals", &SkinRetakeButtonVisuals::LockedVisuals)
            .Field("UnLockedVisuals", &SkinRetakeButtonVisuals::UnLockedVisuals)
            .Field("NextToUnlockVisuals", &SkinRetakeButtonVisuals::NextToUnlockVisuals)
            .Field("SelectedVisuals", &SkinRetakeButtonVisuals::SelectedVisuals)
            .Method("SelectClicked", &SkinRetakeButtonVisuals::SelectClicked);
    }
};
