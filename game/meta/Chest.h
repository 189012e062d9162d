// One chest of the chest room: a button over an animated visual. A tap while a key is left
// opens it; the open animation ends in an event (ChestAnimationTrigger on the visual) that
// pays the chest's reward and pops out a card (ChestHidder) with its picture and amount.
// While closed, the visual giggles every couple of seconds.
#pragma once
#include <optional>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/meta/RewardInfo.h"

class ChestRoomView;

class ChestVisual : public eng::Component {
    ENG_COMPONENT(ChestVisual, eng::Component)
public:
    static constexpr const char* kShow = "Show";
    static constexpr const char* kOpen = "Open";
    static constexpr const char* kGiggle = "Giggle";

    eng::Handle<eng::Animator> animator;
    float timeBetweenLoop = 2.0f;
    bool isAlive = false;

    void ShowClosed(float startDelay);
    void Open();
    void StopLoop();

    static void Reflect(eng::TypeBuilder<ChestVisual>& t) {
        t.Field("animator", &ChestVisual::animator).Field("timeBetweenLoop", &ChestVisual::timeBetweenLoop);
    }

private:
    eng::Routine IdleLoop(float startDelay);
    eng::RoutineId loop = 0;
};

class ChestHidder : public eng::Component {
    ENG_COMPONENT(ChestHidder, eng::Component)
public:
    eng::Handle<eng::Animator> animator;
    eng::Handle<eng::Text> text;
    eng::Handle<eng::Image> image;

    void Show(const RewardInfo& reward);

    static void Reflect(eng::TypeBuilder<ChestHidder>& t) {
        t.Field("animator", &ChestHidder::animator).Field("text", &ChestHidder::text).Field("image", &ChestHidder::image);
    }
};

class Chest : public eng::Component {
    ENG_COMPONENT(Chest, eng::Component)
public:
    bool isOpen = false;
    eng::Handle<ChestVisual> chestVisual;
    std::string chestHidderBig, chestHidderText;  // card templates
    eng::Handle<ChestHidder> chestHidder;
    eng::Handle<eng::Button> button;
    eng::Handle<ChestRoomView> chestRoomView;
    std::optional<RewardInfo> content;

    void Setup(float startDelay, ChestRoomView* view);
    void OnClick();
    void OpenChest();
    void ChestOpened();
    void ShowContent(const std::optional<RewardInfo>& reward);

    static void Reflect(eng::TypeBuilder<Chest>& t) {
        t.Field("chestVisual", &Chest::chestVisual)
            .Field("chestHidderBig", &Chest::chestHidderBig)
            .Field("chestHidderText", &Chest::chestHidderText)
            .Field("button", &Chest::button)
            .Method("OnClick", &Chest::OnClick)
            .Method("ChestOpened", &Chest::ChestOpened);
    }

private:
    int clickToken = -1;
};

// On the chest's visual: the open animation's closing event lands here and goes to the chest.
class ChestAnimationTrigger : public eng::Component {
    ENG_COMPONENT(ChestAnimationTrigger, eng::Component)
public:
    void ChestOpened();
    static void Reflect(eng::TypeBuilder<ChestAnimationTrigger>& t) { t.Method("ChestOpened", &ChestAnimationTrigger::ChestOpened); }
};
