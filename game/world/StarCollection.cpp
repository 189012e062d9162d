/*
 * Counts the level's stars and shows the progress. The manager takes the total in Start; each
 * StarTrigger then reports its own pickup once through the static instance and destroys itself.
 * The win window reads the count through a function installed in Awake.
 */
#include "game/world/StarCollection.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/ui/LevelWinUI.h"

void StarCollectionManager::Awake() {
    instance = this;
    // Captures no manager and goes through `instance`, so it returns 0 once the manager is gone.
    LevelWinUI::starsCollectedSource = [] {
        StarCollectionManager* m = instance.Get();
        return m ? m->starsCollected : 0;
    };
}

void StarCollectionManager::OnDestroy() {
    // Another manager may have taken over the instance in its own Awake, and that one must stay.
    if (instance.Get() == this) instance = nullptr;
}

void StarCollectionManager::Start() {
    // The total is fixed here, so stars destroyed on pickup don't lower it.
    starsRequire = gameObject->GetWorld().CountObjectsOfType<StarTrigger>();
    if (eng::GameObject* ui = starUI.Get()) ui->SetActive(starsRequire > 0);
    if (eng::GameObject* done = starCollectionComplete.Get()) done->SetActive(false);
    if (eng::GameObject* count = starsCount.Get())
        if (eng::Text* text = count->GetComponentInChildren<eng::Text>()) text->text = "0/" + std::to_string(starsRequire);
}

void StarCollectionManager::OnStarCollected() {
    if (!getStarSound.empty())
        if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound(getStarSound);
    starsCollected += 1;
    gameObject->GetWorld().GetEngine().trace.Emit("star", {{"collected", starsCollected}, {"required", starsRequire}});
    if (eng::GameObject* count = starsCount.Get())
        if (eng::Text* text = count->GetComponentInChildren<eng::Text>())
            text->text = std::to_string(starsCollected) + "/" + std::to_string(starsRequire);
    // Equality makes the switch happen once, for example at the third star of 3.
    if (starsCollected == starsRequire) {
        if (eng::GameObject* count = starsCount.Get()) count->SetActive(false);
        if (eng::GameObject* done = starCollectionComplete.Get()) done->SetActive(true);
    }
}

void StarTrigger::OnTriggerEnter(eng::Collider& other) {
    if (collected || !other.gameObject->CompareTag("Player")) return;
    // Set before reporting, so another player collider entering the same star can't count it
    // twice.
    collected = true;
    if (StarCollectionManager* manager = StarCollectionManager::instance.Get()) manager->OnStarCollected();
    gameObject->GetWorld().Destroy(gameObject);
}
