/*
 * Checks the notification bus, which keeps listener entries by operation name and, on a post,
 * calls the operation of that name on the receivers of each listener's object. One small component
 * counts the calls and notes the sender, another has no operation at all and plays the sender or
 * the faulty listener. The tests follow an entry's life: the single bus is created on demand,
 * entries are added, delivered and removed, and a scene load drops those whose component died with
 * the old scene.
 */
#include <gtest/gtest.h>

#include "GameTestKit.h"
#include "game/core/NotificationsManager.h"

namespace {

// Receives "OnSuccessfulLand" and remembers who sent it.
class LandListener : public eng::Component {
    ENG_COMPONENT(LandListener, eng::Component)
public:
    int calls = 0;
    eng::Component* lastSender = nullptr;
    void OnSuccessfulLand() {
        ++calls;
        // The operation takes no argument, so the sender has to be asked for while the call is
        // still running.
        lastSender = NotificationsManager::CurrentSender();
    }
    // Ties the string to the method; without this entry the bus could not find the operation by
    // name.
    static void Reflect(eng::TypeBuilder<LandListener>& t) { t.Method("OnSuccessfulLand", &LandListener::OnSuccessfulLand); }
};

class Mute : public eng::Component {
    ENG_COMPONENT(Mute, eng::Component)
};

class Bus : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Log::SetQuiet(true);
        eng::RegisterType<LandListener>();
        bus = NotificationsManager::Instance();
    }
    // Built by the member initializer, so the engine already exists when SetUp registers the type
    // and asks for the bus.
    std::unique_ptr<eng::Engine> engine = kit::MakeEngine("");
    NotificationsManager* bus = nullptr;
};

TEST_F(Bus, InstanceCreatesOneNamedBusThatSurvivesAndRejectsASecond) {
    ASSERT_NE(bus, nullptr);
    EXPECT_EQ(bus->gameObject->name, "NotificationManager");
    EXPECT_EQ(NotificationsManager::Instance(), bus);
    eng::GameObject* second = engine->world.CreateObject("Second");
    second->AddComponent<NotificationsManager>();
    kit::RunFrames(*engine, 1);
    EXPECT_EQ(NotificationsManager::Instance(), bus);
    EXPECT_EQ(engine->world.Find("Second"), nullptr) << "a second bus destroys its own object";
    EXPECT_TRUE(bus->gameObject->keepAliveAcrossScenes);
}

TEST_F(Bus, DeliversInRegistrationOrderOncePerEntryToEveryReceiverOfTheObject) {
    eng::GameObject* go = engine->world.CreateObject("Listener");
    auto* a = go->AddComponent<LandListener>();
    // Never registered itself: it is reached because it sits on the same object as `a`.
    auto* b = go->AddComponent<LandListener>();
    auto* sender = engine->world.CreateObject("Sender")->AddComponent<Mute>();
    bus->AddListener(a, "OnSuccessfulLand");
    bus->AddListener(a, "OnSuccessfulLand");
    bus->PostNotification(sender, "OnSuccessfulLand");
    // Two entries, each delivered to both receivers on the object.
    EXPECT_EQ(a->calls, 2);
    EXPECT_EQ(b->calls, 2);
    EXPECT_EQ(a->lastSender, sender);

    bus->RemoveListener(a, "OnSuccessfulLand");
    bus->PostNotification(sender, "OnSuccessfulLand");
    EXPECT_EQ(a->calls, 2) << "one RemoveListener removes every entry of that component";
    bus->RemoveListener(a, "NeverRegistered");
}

TEST_F(Bus, APostNobodyHearsOnlyLogsAndAListenerWithoutTheOperationIsAnError) {
    eng::LogCapture log;
    bus->PostNotification(nullptr, "OnFinishLevel");
    EXPECT_TRUE(log.Contains("Notification-OnFinishLevel"));
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 0);

    auto* mute = engine->world.CreateObject("Mute")->AddComponent<Mute>();
    auto* ear = engine->world.CreateObject("Ear")->AddComponent<LandListener>();
    // The faulty listener is registered first, so the call on `ear` shows that its error does not
    // end the delivery.
    bus->AddListener(mute, "OnSuccessfulLand");
    bus->AddListener(ear, "OnSuccessfulLand");
    bus->PostNotification(nullptr, "OnSuccessfulLand");
    EXPECT_EQ(log.Count(eng::LogLevel::Error, "OnSuccessfulLand"), 1);
    EXPECT_EQ(ear->calls, 1) << "delivery goes on after the faulty listener";
}

TEST_F(Bus, ASceneLoadPurgesDeadListenersAndEmptyNames) {
    ASSERT_TRUE(engine->scenes.LoadSceneNow(*engine->scenes.Find("Level1")));
    auto* kept = engine->world.CreateObject("Kept")->AddComponent<LandListener>();
    engine->world.DontDestroyOnLoad(kept->gameObject);
    auto* gone = engine->world.CreateObject("Gone")->AddComponent<LandListener>();
    bus->AddListener(kept, "OnSuccessfulLand");
    bus->AddListener(gone, "OnSuccessfulLand");
    // `gone` was the one listener under this name, so the purge must drop the name as well, while
    // "OnSuccessfulLand" shrinks from two entries to one.
    bus->AddListener(gone, "OnFinishLevel");
    // The load is carried out by the next frame, not by this call.
    engine->scenes.LoadScene("Level2");
    kit::RunFrames(*engine, 1);
    // Tested with count first, because operator[] would itself create a missing name.
    ASSERT_EQ(bus->Listeners.count("OnSuccessfulLand"), 1u);
    EXPECT_EQ(bus->Listeners["OnSuccessfulLand"].size(), 1u);
    EXPECT_EQ(bus->Listeners["OnSuccessfulLand"][0].Get(), kept);
    EXPECT_EQ(bus->Listeners.count("OnFinishLevel"), 0u);
    bus->ClearListeners();
    EXPECT_TRUE(bus->Listeners.empty());
}

}  // namespace
