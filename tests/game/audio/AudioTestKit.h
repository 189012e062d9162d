// An engine for the sound tests: the shipped assets (the cue clips) and scene list, the silent
// audio device, the core services (the bus) and the types the audio prefab and a placeholder
// scene need. Helpers run frames and play a clip out.
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/view/ViewTypes.h"
#include "game/audio/AudioGameTypes.h"
#include "game/audio/AudioManager.h"
#include "game/core/CoreTypes.h"

namespace audiokit {

// Clips of the shipped cue set and how long they last.
inline constexpr const char* kCoin = "sounds/coin.wav";        // 0.28 s
inline constexpr const char* kClick = "sounds/click.wav";      // 0.04 s
inline constexpr const char* kMusic = "sounds/music_loop.wav"; // 8 s

class AudioFixture : public ::testing::Test {
protected:
    AudioFixture() {
        eng::Log::SetQuiet(true);
        eng::RegisterViewTypes();
        eng::RegisterAudioTypes();
        game::RegisterCoreTypes();
        game::RegisterAudioGameTypes();
        engine = std::make_unique<eng::Engine>();
        game::InstallCoreServices(*engine);
        eng::AudioSystem::Install(*engine, eng::AudioBackend::Silent);
    }

    eng::World& world() { return engine->world; }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Frame(1.0 / 60.0);
    }
    // Enough frames for any cue but the music to have played out.
    void PlayOut() { Frames(30); }

    // An object holding a silent source template, as the audio prefab has.
    eng::AudioSource* MakeTemplate(eng::GameObject* parent = nullptr) {
        auto* s = world().CreateObject("Template", parent)->AddComponent<eng::AudioSource>();
        s->playOnAwake = false;
        return s;
    }

    // A manager built like the prefab, already past its first frame.
    AudioManager* MakeManager() {
        eng::GameObject* go = world().CreateObject("AudioManager");
        eng::AudioSource* t = MakeTemplate(go);
        t->loop = false;
        auto* am = go->AddComponent<AudioManager>();
        am->audioSourceTemplate = t;
        Frames(1);
        return am;
    }

    std::unique_ptr<eng::Engine> engine;
};

}  // namespace audiokit
