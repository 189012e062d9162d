// What the level play manager needs from screens built on top of it: the final target groups,
// the win screens, the shop windows and the race result window derive from these small bases,
// so QX_GAME can choose among them and wire their coin counters without knowing them. A
// subsystem that does not exist yet leaves its fields empty and its step is skipped.
#pragma once
#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Text.h"

enum class FinalTargetGroupType { Default = 0, Boxes = 1 };
ENG_ENUM(FinalTargetGroupType, {{"Default", 0}, {"Boxes", 1}})

// Base of a group of final targets; QX_GAME shows the one chosen for the player's cohort.
class FinalTargetGroupBase : public eng::Component {
    ENG_COMPONENT(FinalTargetGroupBase, eng::Component)
public:
    FinalTargetGroupType type = FinalTargetGroupType::Default;
    static void Reflect(eng::TypeBuilder<FinalTargetGroupBase>& t) { t.Field("type", &FinalTargetGroupBase::type); }
};

// Base of a win screen: its own coin counter joins the level's counters.
class LevelWinUIBase : public eng::Component {
    ENG_COMPONENT(LevelWinUIBase, eng::Component)
public:
    eng::Handle<eng::Text> coinCounterText;
    static void Reflect(eng::TypeBuilder<LevelWinUIBase>& t) { t.Field("coinCounterText", &LevelWinUIBase::coinCounterText); }
};

// Base of a skin or trick shop window.
class ShopWindowBase : public eng::Component {
    ENG_COMPONENT(ShopWindowBase, eng::Component)
public:
    eng::Handle<eng::Text> coinCounterText;
    virtual void Setup() {}
    virtual void SetupDatas() {}                         // builds the item list
    virtual void SetPlayerItem(const std::string&) {}    // equips the saved skin or trick by id
    static void Reflect(eng::TypeBuilder<ShopWindowBase>& t) { t.Field("coinCounterText", &ShopWindowBase::coinCounterText); }
};

// Base of the race result window.
class RaceFinishWindowBase : public eng::Component {
    ENG_COMPONENT(RaceFinishWindowBase, eng::Component)
public:
    virtual void Show(bool /*playerWon*/) {}
};

struct LevelPlayHooks {
    // The upgrade manager's "level loaded" (absent: skipped).
    static inline std::function<void()> incrementalLevelLoaded;
};
