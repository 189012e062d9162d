/*
 * Delivers string-named notifications by calling the reflected method of the same name. One bus,
 * found or made through Instance, keeps the listener lists, while BusState holds that bus and the
 * sender of the post in progress. Listeners are kept as handles, so destroyed ones read as null:
 * posts skip them, and RemoveRedundancies drops them at the next scene load.
 */
#include "game/core/NotificationsManager.h"

#include "engine/core/Log.h"
#include "game/core/GameStatics.h"

namespace {

struct BusState {
    eng::Handle<NotificationsManager> instance;
    eng::Handle<eng::Component> sender;
};

BusState& State() { return GameStatics::Get<BusState>(); }

}  // namespace

NotificationsManager* NotificationsManager::Instance() {
    if (NotificationsManager* live = State().instance.Get()) return live;
    eng::GameObject* go = eng::Engine::Current()->world.CreateObject("NotificationManager");
    auto* bus = go->AddComponent<NotificationsManager>();  // wakes at once and becomes the instance
    State().instance = bus;
    return bus;
}

// Null between posts, and also when the sender was null or has been destroyed during the delivery.
eng::Component* NotificationsManager::CurrentSender() { return State().sender.Get(); }

void NotificationsManager::Awake() {
    BusState& s = State();
    if (NotificationsManager* live = s.instance.Get(); live && live != this) {
        gameObject->GetWorld().Destroy(gameObject);
        return;
    }
    s.instance = this;
    gameObject->GetWorld().DontDestroyOnLoad(gameObject);
    // Only the surviving bus purges; a duplicate never subscribes, so nothing outlives it.
    sceneLoadedToken = gameObject->GetWorld().GetEngine().scenes.sceneLoaded.Subscribe(
        [this](const eng::SceneInfo&) { RemoveRedundancies(); });
}

void NotificationsManager::OnDestroy() {
    // The subscription captures a raw this, so it must end with the component. A duplicate that
    // gave up in Awake still has token 0 and skips this.
    if (sceneLoadedToken) gameObject->GetWorld().GetEngine().scenes.sceneLoaded.Unsubscribe(sceneLoadedToken);
    sceneLoadedToken = 0;
}

void NotificationsManager::AddListener(eng::Component* Sender, const std::string& NotificationName) {
    // Registering the same component twice adds two entries, and each post then delivers twice.
    Listeners[NotificationName].push_back(Sender);
}

void NotificationsManager::RemoveListener(eng::Component* Sender, const std::string& NotificationName) {
    auto it = Listeners.find(NotificationName);
    if (it == Listeners.end()) return;
    eng::Handle<eng::Component> target(Sender);
    auto& list = it->second;
    // Walks backwards so that erasing an entry does not shift the ones still to be checked. Every
    // entry of this component goes, not just one.
    for (size_t i = list.size(); i-- > 0;)
        if (list[i] == target) list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
}

void NotificationsManager::PostNotification(eng::Component* Sender, const std::string& NotificationName) {
    eng::Log::Info("Notification-" + NotificationName);
    auto it = Listeners.find(NotificationName);
    if (it == Listeners.end()) return;
    // Walk a copy: a receiver may add or remove listeners, which must not disturb this post.
    std::vector<eng::Handle<eng::Component>> snapshot = it->second;
    BusState& s = State();
    // Saved here and put back at the end, because a receiver may post in turn: if A's post leads
    // to one by B, CurrentSender() is B inside it and A again afterwards.
    eng::Handle<eng::Component> outer = s.sender;
    s.sender = Sender;
    for (const auto& entry : snapshot) {
        eng::Component* listener = entry.Get();
        if (!listener) continue;
        bool delivered = false;
        // Every component of the listener's object that has the operation receives it.
        for (const auto& c : listener->gameObject->Components()) {
            if (c->IsDestroyRequested()) continue;
            if (c->GetTypeInfo().FindMethod(NotificationName)) {
                delivered = true;
                eng::Component* receiver = c.get();
                gameObject->GetWorld().Guard(receiver, NotificationName.c_str(),
                                             [&] { receiver->CallMethod(NotificationName); });
            }
        }
        if (!delivered)
            eng::Log::Error("notification '" + NotificationName + "': '" + listener->gameObject->Path() +
                            "' has no operation of that name");
    }
    s.sender = outer;
}

void NotificationsManager::ClearListeners() { Listeners.clear(); }

void NotificationsManager::RemoveRedundancies() {
    std::map<std::string, std::vector<eng::Handle<eng::Component>>> kept;
    for (auto& [name, list] : Listeners) {
        for (size_t i = list.size(); i-- > 0;)
            if (!list[i]) list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        // Names left without listeners are not carried over, so the map does not fill up with
        // empty lists.
        if (!list.empty()) kept.emplace(name, std::move(list));
    }
    Listeners = std::move(kept);
}
