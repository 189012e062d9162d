/*
 * Supplies the layout, price, advert and coin animation steps that a shop window combines. Prices
 * pass through one truncating conversion, so the amount shown and the amount compared with the
 * balance agree. The advert offer and the coin flight both finish later and report through
 * callbacks, and they hold scene objects by handle because those may be gone by then.
 */
#include "game/shop/ShopWindowParts.h"

#include <array>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/SceneIO.h"
#include "engine/ui/RectTransform.h"
#include "game/core/DataManager.h"
#include "game/publisher/Halyard.h"
#include "game/scoring/CoinValueGenerator.h"

namespace shop {

// With 10 tiles, place 5 stays 5, place 6 becomes 7 and place 9 becomes 10. Divided by the tile
// count, the last place therefore gives a scroll of exactly 1.
int LayoutIndex(int place, int count) { return place <= count / 2 ? place : place + 1; }

// Truncates before converting, so a price of 19.9 costs 19 coins. Charge with this value too, or
// the amount taken can differ from the text on the button.
CoinAmount PriceCoins(double price) {
    CoinAmount c;
    c = std::trunc(price);
    return c;
}

std::string PriceText(double price) { return CoinValueGenerator::AbbreviateCoinValue(PriceCoins(price)).coinText; }

// Both anchors sit on the left edge at mid height, which makes x count from the strip's left. With
// a spacing of 200, place 0 lands at 100 and place 2 at 500.
void PlaceTile(eng::GameObject* tile, int place, float spacing) {
    auto* rect = tile ? tile->GetComponent<eng::RectTransform>() : nullptr;
    if (!rect) return;
    rect->anchorMin = rect->anchorMax = {0, 0.5f};
    rect->anchoredPosition = {spacing * (static_cast<float>(place) + 0.5f), 0};
}

// Axis 0 is the width. Five tiles at a spacing of 200 give 1000, half a spacing beyond the last
// centre at 900.
void FitStrip(eng::GameObject* strip, int tiles, float spacing) {
    if (auto* rect = strip ? strip->GetComponent<eng::RectTransform>() : nullptr)
        rect->SetSizeWithCurrentAnchors(0, spacing * static_cast<float>(tiles));
}

// Without a data store nothing is affordable. A balance equal to the price is enough.
bool CanAfford(double price) {
    DataManager* data = DataManager::instance();
    return data && PriceCoins(price) <= data->coinsAmount;
}

// On success the window is left non-interactable, so granted has to switch it back on when its own
// work is done.
void OfferRewarded(eng::Handle<eng::CanvasGroup> window, const std::string& placement, std::function<void()> granted) {
    auto reopen = [window] {
        if (eng::CanvasGroup* g = window.Get()) g->interactable = true;
    };
    if (eng::CanvasGroup* g = window.Get()) g->interactable = false;
    if (Halyard::IsRewardedVideoAvailable()) {
        Halyard::ShowRewardedVideo(
            [granted, reopen](bool completed) {
                if (completed) granted();
                else reopen();
            },
            placement);
    } else if (Halyard::IsInterstitialAvailable()) {
        Halyard::ShowInterstitial(granted);
    } else {
        reopen();
    }
}

namespace {
// A UI element's centre in the local space of `parent` (around its pivot).
eng::Vec2 LocalCentre(eng::GameObject* parent, eng::GameObject* of) {
    auto* rect = parent ? parent->GetComponent<eng::RectTransform>() : nullptr;
    auto* target = of ? of->GetComponent<eng::RectTransform>() : nullptr;
    eng::Vec2 local{0, 0};
    // If either rectangle is missing the result stays (0, 0), the parent's pivot.
    if (rect && target) eng::RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, target->ScreenCentre(), local);
    return local;
}

struct Sprite {
    eng::Handle<eng::GameObject> go;
    eng::Vec3 scale{1, 1, 1};
    eng::Vec2 burst{0, 0};
    double delay = 0;
    // Also set for a sprite that could not be created or was destroyed on the way, so the flight
    // can still end.
    bool arrived = false;
};

void Place(eng::GameObject* go, eng::Vec2 p, eng::Vec3 scale) {
    go->transform.SetLocalPosition({p.x, p.y, 0});
    go->transform.SetLocalScale(scale);
}
}  // namespace

// The flight is taken by value, so its callbacks and handles live in the routine across the frames
// it waits.
eng::Routine FlyCoins(eng::Engine& engine, CoinFlight flight) {
    eng::GameObject* parent = flight.parent.Get();
    if (!parent) co_return;
    const eng::Vec2 start = LocalCentre(parent, flight.from.Get());
    const eng::Vec2 around = LocalCentre(parent, flight.burstAround.Get());
    std::array<Sprite, CoinFlight::kCoins> sprites;
    for (Sprite& s : sprites) {
        eng::GameObject* go = eng::InstantiatePrefab(engine, flight.coinPrefab, parent);
        // The empty handle is counted as arrived on the first pass below, without a call to
        // onArrive.
        if (!go) continue;
        s.go = go;
        s.scale = go->transform.GetLocalScale();
        // A random point on the unit sphere, seen from the front.
        const float z = engine.random.Range(-1.0f, 1.0f);
        const float a = engine.random.Range(0.0f, 6.2831853f);
        // An even z and an even angle spread the points evenly over the sphere. For z = 0.6 the
        // radius is 0.8, which puts the sprite 40 units from the burst centre. The max keeps
        // rounding from passing a negative number to the root.
        const float r = std::sqrt(std::max(0.0f, 1 - z * z));
        s.burst = around + eng::Vec2(r * std::cos(a), r * std::sin(a)) * 50.0f;
        s.delay = engine.random.Range(0.5f, 1.0f);
        Place(go, start, eng::Vec3(0));
    }
    const double began = engine.time.unscaledTime;
    int left = CoinFlight::kCoins;
    while (left > 0) {
        co_await eng::NextFrame();
        const double t = engine.time.unscaledTime - began;
        // The target is measured again each frame, so the sprites follow it if it moves; the start
        // and burst points stay fixed.
        const eng::Vec2 end = LocalCentre(parent, flight.to.Get());
        for (Sprite& s : sprites) {
            if (s.arrived) continue;
            eng::GameObject* go = s.go.Get();
            if (!go) {
                s.arrived = true;
                --left;
                continue;
            }
            // Three phases: 0.3 s outwards while growing, a hold of 0.5 to 1 s that differs per
            // sprite, then 0.4 s to the target while shrinking. Arrivals therefore spread from
            // about 1.2 to 1.7 s.
            if (t < 0.3) {
                const float u = static_cast<float>(t / 0.3);
                Place(go, start + (s.burst - start) * u, s.scale * u);
            } else if (t < 0.3 + s.delay) {
                Place(go, s.burst, s.scale);
            } else {
                const float u = std::min(static_cast<float>((t - 0.3 - s.delay) / 0.4), 1.0f);
                // Halfway through the phase, u = 0.5 gives k = 0.25: a quarter of the way, at
                // three quarters of the size.
                const float k = u * u;  // ease in
                Place(go, s.burst + (end - s.burst) * k, s.scale * (1 - k));
                if (u >= 1) {
                    s.arrived = true;
                    --left;
                    if (flight.onArrive) flight.onArrive();
                    engine.world.Destroy(go);
                }
            }
        }
    }
    co_await eng::WaitForSecondsRealtime(0.5);
    // Runs even when no sprite could be created, so work that waits for the flight still happens.
    if (flight.onFinished) flight.onFinished();
}

}  // namespace shop
