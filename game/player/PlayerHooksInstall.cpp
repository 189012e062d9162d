/*
 * Fills static hook slots with lambdas that capture nothing. The haptics, the QX_GAME and the
 * controller are looked up at each call and skipped when absent, so no lambda holds a pointer that
 * a scene change could leave stale. Running the install again just replaces the slots.
 */
#include "game/player/PlayerHooksInstall.h"

#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/haptics/Haptics.h"
#include "game/core/LevelManager.h"
#include "game/core/QX_GAME.h"
#include "game/player/PlayerLinks.h"
#include "game/player/QX_Controller.h"
#include "game/ui/LevelEndHooks.h"

namespace game {

namespace {
void SetObjectActive(eng::GameObject* go, bool active) {
    if (go) go->SetActive(active);
}
}  // namespace

void InstallPlayerHooks() {
    PlayerHooks::lightImpact = [] {
        if (eng::Haptics* h = eng::Haptics::Current()) h->LightImpact();
    };
    PlayerHooks::mediumImpact = [] {
        if (eng::Haptics* h = eng::Haptics::Current()) h->MediumImpact();
    };
    PlayerHooks::playCue = [](const char* cue, float volume) {
        // A null cue becomes an empty name, because building a string_view from a null pointer is
        // undefined. A name matching none of the three plays nothing.
        const std::string_view name(cue ? cue : "");
        if (name == "click") LevelEndHooks::PlaySound("clickSound", volume);
        else if (name == "lose") LevelEndHooks::PlaySound("loseSound", volume);
        else if (name == "victory") LevelEndHooks::PlaySound("victorySound", volume);
    };
    PlayerHooks::setLevelInfoVisible = [](bool visible) {
        QX_GAME* game = QX_GAME::Instance();
        if (!game) return;
        if (eng::Text* t = game->scoreText.Get()) SetObjectActive(t->gameObject, visible);
        if (eng::Text* t = game->highScoreText.Get()) SetObjectActive(t->gameObject, visible);
        SetObjectActive(game->coinsIcon.Get(), visible);
        SetObjectActive(game->coinsBackground.Get(), visible);
    };
    // This slot belongs to LevelManager, which can thus clear the flag without knowing the
    // controller.
    LevelManager::clearReachedEnd = [] {
        if (QX_Controller* c = QX_Controller::Instance()) c->reachedEnd = false;
    };
}

}  // namespace game
