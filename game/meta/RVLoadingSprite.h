// On a rewarded-video button: while no video is ready the button is locked and its picture
// becomes a spinning loading sign; once a video has loaded, the button and picture come back.
#pragma once
#include <string>

#include "engine/core/Engine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"

class RVLoadingSprite : public eng::Component {
    ENG_COMPONENT(RVLoadingSprite, eng::Component)
public:
    eng::Handle<eng::Button> button;
    eng::Handle<eng::Image> image;
    std::string LoadingSprite;
    bool HandleInteractivity = true;

    void Check();
    void Restore();
    bool Waiting() const { return subscribed; }

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(eng::TypeBuilder<RVLoadingSprite>& t) {
        t.Field("button", &RVLoadingSprite::button)
            .Field("image", &RVLoadingSprite::image)
            .Field("LoadingSprite", &RVLoadingSprite::LoadingSprite)
            .Field("HandleInteractivity", &RVLoadingSprite::HandleInteractivity);
    }

private:
    void Unsubscribe();
    eng::Tween spin, pendingCheck;
    bool remembered = false, subscribed = false;
    int token = -1;
    std::string savedSprite;
    eng::Color savedColor{1, 1, 1, 1};
};
