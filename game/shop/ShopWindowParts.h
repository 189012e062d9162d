// What the skin and trick shop windows share: the scroll place of a tile, the price text, the
// rewarded-advert offer (video, else interstitial, else nothing) and the flight of 25 coin
// sprites from one UI element, bursting around a second, to a third.
#pragma once
#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/CanvasGroup.h"
#include "game/core/CoinAmount.h"

namespace shop {

// i when i <= n / 2, else i + 1 (the strip's far half scrolls one tile further).
int LayoutIndex(int place, int count);
// The price as the shop shows it: truncated to a whole number and abbreviated.
std::string PriceText(double price);
CoinAmount PriceCoins(double price);
bool CanAfford(double price);

// Tile `place` of the strip: its centre `spacing` apart from the strip's left edge.
void PlaceTile(eng::GameObject* tile, int place, float spacing);
// The strip as wide as its tiles, so the scroll view can reach the last one.
void FitStrip(eng::GameObject* strip, int tiles, float spacing);

// Makes the window non-interactable and offers an advert: a finished rewarded video (else a
// finished interstitial when no video is available) calls granted; anything else makes the
// window interactable again.
void OfferRewarded(eng::Handle<eng::CanvasGroup> window, const std::string& placement, std::function<void()> granted);

struct CoinFlight {
    static constexpr int kCoins = 25;
    std::string coinPrefab;               // one flying sprite
    eng::Handle<eng::GameObject> parent;  // the sprites live under it
    eng::Handle<eng::GameObject> from, burstAround, to;
    std::function<void()> onArrive;       // every sprite's arrival
    std::function<void()> onFinished;     // 0.5 s after the last sprite arrived
};

// The flight as a routine of its owner, in real time.
eng::Routine FlyCoins(eng::Engine& engine, CoinFlight flight);

}  // namespace shop
