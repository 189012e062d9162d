/*
 * Static helpers that look up the QX_GAME instance on each call and keep no state of their own, so
 * callers need no set-up order.
 */
#include "game/ui/LevelEndHooks.h"

#include "engine/view/Camera.h"
#include "game/core/QX_GAME.h"
#include "game/scoring/Coin.h"
#include "game/scoring/CueSound.h"
#include "game/scoring/FinalTargetGroup.h"

void LevelEndHooks::PlaySound(const std::string& cue, float volume, float pitch) {
    QX_GAME* game = QX_GAME::Instance();
    if (!game) return;
    const std::string* clip = nullptr;
    if (cue == "spawnFinalTargetCoinsSound") clip = &game->spawnFinalTargetCoinsSound;
    else if (cue == "collectCoinSound") clip = &game->collectCoinSound;
    else if (cue == "victorySound") clip = &game->victorySound;
    else if (cue == "clickSound") clip = &game->clickSound;
    else if (cue == "loseSound") clip = &game->loseSound;
    // An unknown cue leaves clip null and an unassigned one is an empty string; both stay silent.
    if (clip && !clip->empty()) CueSound::Play(*clip, volume, false, pitch);
}

void LevelEndHooks::AddCoins(const CoinAmount& amount) { Coin::AddCoins(amount); }

eng::Vec3 LevelEndHooks::CoinCounterWorldPoint(const eng::Vec3& fallback) {
    eng::Vec3 p;
    // The manager may also fail to give a point, and then the screen estimate below is used.
    if (QX_GAME* game = QX_GAME::Instance(); game && game->CoinCounterWorldPoint(p)) return p;
    eng::Engine* engine = eng::Engine::Current();
    eng::Camera* cam = eng::Camera::Main();
    if (!engine || !cam) return fallback;
    // On a 1000 by 2000 screen this is the point (800, 1900) at depth 5.
    return cam->ScreenToWorldPoint({engine->app.screenWidth * 0.8f, engine->app.screenHeight * 0.95f, 5});
}

bool LevelEndHooks::HasFinalTarget() {
    // With a manager its answer is final and the world is not searched.
    if (QX_GAME* game = QX_GAME::Instance()) return game->HasFinalTarget();
    eng::Engine* engine = eng::Engine::Current();
    return engine && engine->world.FindObjectOfType<FinalTargetGroup>() != nullptr;
}
