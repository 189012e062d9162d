// Collectable stars. The level's star manager counts the star triggers at the start and shows
// the star panel only when there is at least one; each star the player touches is counted
// (and destroyed, manager or not), and when all are in the counter gives way to the
// "complete" badge. The win screen pays a bonus for every star collected.
#pragma once
#include <string>

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"

class StarCollectionManager : public eng::Component {
    ENG_COMPONENT(StarCollectionManager, eng::Component)
public:
    eng::Handle<eng::GameObject> starCollectionComplete, starsCount, starUI;
    int starsCollected = 0;
    int starsRequire = 0;
    std::string getStarSound;
    static inline eng::Handle<StarCollectionManager> instance;

    void OnStarCollected();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    static void Reflect(eng::TypeBuilder<StarCollectionManager>& t) {
        t.Field("starCollectionComplete", &StarCollectionManager::starCollectionComplete)
            .Field("starsCount", &StarCollectionManager::starsCount)
            .Field("starUI", &StarCollectionManager::starUI)
            .Field("getStarSound", &StarCollectionManager::getStarSound)
            .Method("OnStarCollected", &StarCollectionManager::OnStarCollected);
    }
};

class StarTrigger : public eng::Component {
    ENG_COMPONENT(StarTrigger, eng::Component)
public:
    void OnTriggerEnter(eng::Collider& other) override;

private:
    bool collected = false;  // two body parts entering in one step count one star
};
