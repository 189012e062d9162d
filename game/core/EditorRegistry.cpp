/*
 * Changes the shared level and currency registries and notifies their listeners; each Get returns
 * the current engine's own copy.
 */
#include "game/core/EditorRegistry.h"

#include <algorithm>

#include "game/core/GameStatics.h"

void LevelsEvents::SetValue(int value) {
    if (value < minLevel || value > maxLevel) return;
    // Listeners run before CurrentLevel changes, so they must take the level from the argument.
    OnLevelChange.Invoke(value);
    CurrentLevel = value;
}

LevelsEvents& LevelsEvents::Get() { return GameStatics::Get<LevelsEvents>(); }

void CurrenciesEvents::AddCurrency(const CustomCurrencyData& data) {
    // The first entry under a name wins; a repeat changes nothing and raises no event.
    for (const auto& c : currencies)
        if (c.name == data.name) return;
    currencies.push_back(data);
    OnChangeCurrenciesList.Invoke();
}

void CurrenciesEvents::RemoveCurrency(const CustomCurrencyData& data) {
    const auto before = currencies.size();
    std::erase_if(currencies, [&](const CustomCurrencyData& c) { return c.name == data.name; });
    if (currencies.size() != before) OnChangeCurrenciesList.Invoke();
}

// The name is not checked against the list; Current returns null until an entry matches.
void CurrenciesEvents::SetCurrentCurrency(const std::string& name) {
    currentCurrency = name;
    OnChangeCurrentCurrency.Invoke();
}

// The pointer leads into the vector, so do not keep it across an add or remove.
const CustomCurrencyData* CurrenciesEvents::Current() const {
    for (const auto& c : currencies)
        if (c.name == currentCurrency) return &c;
    return nullptr;
}

CurrenciesEvents& CurrenciesEvents::Get() { return GameStatics::Get<CurrenciesEvents>(); }
ToggleEvents& ToggleEvents::Get() { return GameStatics::Get<ToggleEvents>(); }
UnlockableEvents& UnlockableEvents::Get() { return GameStatics::Get<UnlockableEvents>(); }
