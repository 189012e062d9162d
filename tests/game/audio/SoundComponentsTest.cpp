/*
 * Runs the small sound components in a fixture world and checks when their audio sources play,
 * stop or vanish. Each test builds its objects by hand, then drives the component by a direct
 * collision call, by a posted notification or by letting frames pass. Where a component needs its
 * fields set by the time it wakes, the object is made inactive, filled in and only then activated.
 */
#include "AudioTestKit.h"
#include "engine/physics/PhysicsTypes.h"
#include "game/audio/AmbienceSoundGenerator.h"
#include "game/audio/AudioSourceDestroyer.h"
#include "game/audio/SoundEventsManager.h"
#include "game/audio/SoundRigidbody.h"
#include "game/core/NotificationsManager.h"

namespace {

using audiokit::kClick;

using SoundComponents = audiokit::AudioFixture;

TEST_F(SoundComponents, APropSoundsOnAPlayerHitAtMostOncePerThirtyHundredths) {
    eng::GameObject* prop = world().CreateObject("Crate");
    auto* source = prop->AddComponent<eng::AudioSource>();
    source->playOnAwake = false;
    auto* sr = prop->AddComponent<SoundRigidbody>();
    sr->impact = kClick;
    eng::GameObject* player = world().CreateObject("Hand");
    player->tag = "Player";
    eng::GameObject* floor = world().CreateObject("Floor");
    eng::Collision byPlayer, byFloor;
    byPlayer.gameObject = player;
    byFloor.gameObject = floor;

    sr->OnCollisionEnter(byFloor);
    EXPECT_FALSE(source->IsPlaying()) << "only the player's body sounds a prop";
    sr->OnCollisionEnter(byPlayer);
    EXPECT_TRUE(source->IsPlaying());
    Frames(6);  // 0.1 s: the click is over, the prop not yet re-armed
    ASSERT_FALSE(source->IsPlaying());
    // The click has already ended, so a playing source here could only mean that this second hit
    // was accepted.
    sr->OnCollisionEnter(byPlayer);
    EXPECT_FALSE(source->IsPlaying());
    // With the six frames above this makes 20, a third of a second at 60 frames per second, which
    // clears the 0.3 s wait.
    Frames(14);  // past 0.3 s
    EXPECT_TRUE(sr->bPlay);
    sr->OnCollisionEnter(byPlayer);
    EXPECT_TRUE(source->IsPlaying());

    // A disabled source stays silent, and the prop still waits before the next hit.
    Frames(30);
    source->SetEnabled(false);
    sr->OnCollisionEnter(byPlayer);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_FALSE(sr->bPlay);
}

TEST_F(SoundComponents, AmbienceRemovesTheScenesSourceAndPlaysNothing) {
    AudioManager* am = MakeManager();
    eng::GameObject* go = world().CreateObject("Wind");
    go->SetActive(false);
    auto* scene = go->AddComponent<eng::AudioSource>();
    scene->clip = "sounds/ambience_wind.wav";
    scene->loop = true;
    scene->spatialBlend = 1;
    auto* gen = go->AddComponent<AmbienceSoundGenerator>();
    gen->audioSource = scene;
    // Activation starts the clip. Two frames later the component must be gone from the object and
    // no source may be playing, so the sound is neither left running nor moved to the manager's
    // pool.
    go->SetActive(true);
    ASSERT_TRUE(scene->IsPlaying()) << "the scene's source plays on awake";
    Frames(2);
    EXPECT_EQ(go->GetComponent<eng::AudioSource>(), nullptr);
    EXPECT_FALSE(gen->audioManagerAudioSource);
    EXPECT_EQ(am->audioPool->InUseCount(), 0);
    EXPECT_EQ(eng::AudioSystem::Get()->PlayingSources(), 0);
}

TEST_F(SoundComponents, TheBusNotificationsPlayTheirOneShots) {
    eng::GameObject* go = world().CreateObject("SoundEvents");
    go->SetActive(false);
    auto* source = go->AddComponent<eng::AudioSource>();
    source->playOnAwake = false;
    auto* events = go->AddComponent<SoundEventsManager>();
    events->soundLand = kClick;
    events->soundFinshLvl = "sounds/victory.wav";
    go->SetActive(true);
    ASSERT_EQ(events->source.Get(), source);

    eng::LogCapture log;
    // No frame runs between the post and the check, so the notification has to reach the component
    // within the call.
    NotificationsManager::Instance()->PostNotification(nullptr, "OnSuccessfulLand");
    EXPECT_TRUE(source->IsPlaying());
    // The text is matched letter for letter, so it must change here and in the component together.
    EXPECT_TRUE(log.Contains("Player sound lanad"));
    Frames(10);
    ASSERT_FALSE(source->IsPlaying());
    NotificationsManager::Instance()->PostNotification(nullptr, "OnFinishLevel");
    EXPECT_TRUE(source->IsPlaying());
}

TEST_F(SoundComponents, TheDestroyerWaitsForItsSourceToFinish) {
    eng::GameObject* go = world().CreateObject("OneOff");
    go->SetActive(false);
    auto* source = go->AddComponent<eng::AudioSource>();
    source->clip = audiokit::kCoin;  // plays on awake
    auto* destroyer = go->AddComponent<AudioSourceDestroyer>();
    destroyer->audioSource = source;
    go->SetActive(true);
    // Both components are expected to be destroyed. A handle then tests false, where the raw
    // pointers above would dangle.
    eng::Handle<eng::AudioSource> s(source);
    eng::Handle<AudioSourceDestroyer> d(destroyer);
    Frames(5);
    EXPECT_TRUE(s && d);
    Frames(25);
    EXPECT_FALSE(s);
    EXPECT_FALSE(d);
    EXPECT_NE(world().Find("OneOff"), nullptr) << "the object itself stays";
}

}  // namespace
