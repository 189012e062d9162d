// What game code shares with the developer editor: small registries kept per engine that
// survive scene loads, so the game runs the same whether the editor exists or not. Level flow
// listens to LevelsEvents (a tester picks a level) and tells it the shown level; game code may
// register buttons, currencies, UI toggles and unlockable items, which the editor's pages list.
// A registration made before the page that shows it first subscribed waits in its queue.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"

// A queue of registrations: delivered to the listeners at once after the first Subscribe,
// kept until then.
template <class T>
struct CustomEvents {
    bool isInit = false;
    std::vector<std::function<void()>> onInitFinishedCallbacks;
    eng::Event<const T&> OnRegisterAddButton;

    void Add(const T& customData) {
        if (isInit) OnRegisterAddButton.Invoke(customData);
        else onInitFinishedCallbacks.push_back([this, customData] { OnRegisterAddButton.Invoke(customData); });
    }
    // Only the first call counts: the subscription runs, then every pending delivery in order.
    void Subscribe(const std::function<void()>& subscriptionEvent) {
        if (isInit) return;
        isInit = true;
        if (subscriptionEvent) subscriptionEvent();
        auto pending = std::move(onInitFinishedCallbacks);
        onInitFinishedCallbacks.clear();
        for (auto& deliver : pending) deliver();
    }
};

struct CustomData {
    std::string name = "New Button";
    int order = 0;
};

struct CustomButtonData : CustomData {
    std::string category;
    std::function<void()> action;
    eng::Color textColor{0, 0, 0, 1};
    eng::Color backgroundColor{0.5f, 0.5f, 0.5f, 1};
};

struct CustomCurrencyData : CustomData {
    std::function<int()> getCurrency;
    std::function<void(int)> setCurrency;
};

struct CustomToggleData : CustomData {
    std::function<bool()> getIsActivated;
    std::function<void(bool)> setIsActivated;
};

struct CustomUnlockableData : CustomData {
    std::string category;
    std::string sprite;
    std::function<bool()> getIsUnlock;
    std::function<void(bool)> setIsUnlock;
    std::function<bool()> getIsEquiped;
    std::function<void(bool)> setIsEquiped;
};

struct LevelsEvents {
    CustomEvents<CustomButtonData> events;
    int CurrentLevel = 0;
    int minLevel = 0;
    int maxLevel = 45;
    eng::Event<int> OnLevelChange;  // the tester chose this shown level
    eng::Event<> OnResetAll;
    eng::Event<> OnUnlockAll;

    // Levels outside minLevel..maxLevel are refused without a word.
    void SetValue(int value);
    void ResetAll() { OnResetAll.Invoke(); }
    void UnlockAll() { OnUnlockAll.Invoke(); }
    void ResetGame() { SetValue(minLevel); }
    void Previous() { SetValue(CurrentLevel - 1); }
    void Next() { SetValue(CurrentLevel + 1); }
    void Reload() { SetValue(CurrentLevel); }

    static LevelsEvents& Get();
};

struct CurrenciesEvents {
    std::vector<CustomCurrencyData> currencies;
    std::string currentCurrency;
    CustomEvents<CustomButtonData> eventsButton;
    CustomEvents<CustomCurrencyData> eventsCurrency;
    eng::Event<> OnChangeCurrenciesList;
    eng::Event<> OnChangeCurrentCurrency;

    void AddCurrency(const CustomCurrencyData& data);  // once per name
    void RemoveCurrency(const CustomCurrencyData& data);
    void SetCurrentCurrency(const std::string& name);
    const CustomCurrencyData* Current() const;

    static CurrenciesEvents& Get();
};

struct ToggleEvents {
    CustomEvents<CustomToggleData> events;
    static ToggleEvents& Get();
};

struct UnlockableEvents {
    CustomEvents<CustomUnlockableData> events;
    eng::Event<> OnResetAll;
    eng::Event<> OnUnlockAll;
    void UnlockAll() { OnUnlockAll.Invoke(); }
    void ResetAll() { OnResetAll.Invoke(); }
    static UnlockableEvents& Get();
};
