/*
 * Writes a coin's value into a label once, then keeps projecting the coin's world position onto
 * the screen to place it.
 */
#include "game/scoring/FlipCoinUI.h"

#include "engine/ui/RectTransform.h"
#include "engine/view/Camera.h"
#include "game/scoring/CoinValueGenerator.h"

void FlipCoinUI::Setup(Coin* c) {
    coin = c;
    if (eng::Text* t = text.Get())
        if (c) t->text = "+" + CoinValueGenerator::AbbreviateCoinValue(c->GetCoinValue()).coinText;
    // Placed at once, so the label does not wait for the next LateUpdate; a null coin destroys it
    // here.
    Place();
}

void FlipCoinUI::LateUpdate() { Place(); }

void FlipCoinUI::Place() {
    Coin* c = coin.Get();
    if (!c) {
        gameObject->GetWorld().Destroy(gameObject);
        return;
    }
    eng::Camera* cam = eng::Camera::Main();
    if (!cam) return;
    const eng::Vec3 p = cam->WorldToScreenPoint(c->gameObject->transform.GetPosition());
    const eng::Vec2 screen{p.x + kOffsetPixels, p.y};
    // The local position of a UI object is its pivot's offset from the parent's pivot.
    eng::GameObject* parent = gameObject->transform.Parent();
    if (!parent) {
        gameObject->transform.SetPosition({screen.x, screen.y, 0});
        return;
    }
    eng::UiMatrix toLocal;
    // The inverse turns screen pixels into the parent's units; if there is none, the label stays
    // where it was.
    if (!eng::UiFrameOf(parent).toScreen.Inverse(toLocal)) return;
    const eng::Vec2 local = toLocal.Apply(screen);
    gameObject->transform.SetLocalPosition({local.x, local.y, 0});
}
