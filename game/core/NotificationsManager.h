// The string-keyed notification bus. A component registers under a notification name; posting
// that name calls the reflected operation of the same name on every component of each
// registered listener's object. The sender of the post being delivered is readable as
// CurrentSender() (receiving operations take no argument). The bus outlives scene loads and
// purges dead listeners at each one. Only the older jump mode and one sound component use it.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

class NotificationsManager : public eng::Component {
    ENG_COMPONENT(NotificationsManager, eng::Component)
public:
    // Listeners by notification name, each list in registration order (duplicates allowed).
    std::map<std::string, std::vector<eng::Handle<eng::Component>>> Listeners;

    // The live bus; one is created on an object "NotificationManager" when there is none.
    static NotificationsManager* Instance();
    static eng::Component* CurrentSender();

    void AddListener(eng::Component* Sender, const std::string& NotificationName);
    void RemoveListener(eng::Component* Sender, const std::string& NotificationName);
    void PostNotification(eng::Component* Sender, const std::string& NotificationName);
    void ClearListeners();
    void RemoveRedundancies();

    void Awake() override;
    void OnDestroy() override;

private:
    int sceneLoadedToken = 0;
};
