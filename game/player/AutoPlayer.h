// The built-in player behind --autoplay and the level-validation runs. It plays with one finger
// through the input layer, as a person would, and decides only from what is on screen: how far
// the body leans, how high its feet are over the floor and whether it is in the air. The cycle
// is the game's basic rhythm: crouch and release on the start platform, tuck at take-off and
// hold the tuck through the landing, and release to jump on once the game shows the crouch is
// upright. The final flip is a crouch and one stretched jump at the targets. The runner
// creates one per engine and calls Tick() at the start of every frame; it finds the player's
// body anew after every scene load.
#pragma once
#include <array>
#include <cstdint>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"

class AutoPlayer {
public:
    struct Settings {
        double startWait = 0.5;      // after the body appears; the controller ignores the first 0.2 s
        double crouchSeconds = 0.5;  // the first press on the platform
        double tuckDelay = 0.0;      // after the feet leave the floor
        double settleSeconds = 0.1;  // crouched on the floor after a landing before the next jump
        float settledTilt = 30;        // degrees from upright that still count as standing
        double cueGiveUp = 2.0;        // crouched this long without the cue to jump: jump anyway
        // Holding the tuck to the floor lets the rotation assist and the upright helper land the
        // body; stretching out in the air is the riskier, showier landing.
        bool stretchBeforeLanding = false;
        float releaseAfterTurn = 250;  // degrees of backward turn before the stretch may come
        float releaseTilt[2] = {-15, 15};  // torso lean (toward +z) at which to stretch out
        float landingCrouchHeight = 0.3f;  // feet this close to the floor: press again
        float airborneHeight = 0.12f;  // both feet this far over the floor: in the air
        // Jump on straight from the landing crouch (the game's rhythm), or stand up out of it
        // first and crouch again.
        bool hopThenJump = false;
        double standSeconds = 0.6;     // standing up between a landing and the next crouch
        // The crouch before a jump from the floor: the tuck takes about a second to fold the legs
        // right under the body; released earlier, the jump is a short hop.
        double recrouchSeconds = 1.1;
        double stretchedGiveUp = 1.5;  // stretched this long without seeing the floor: press anyway
        // Wait for the game's cue before jumping on from a landing crouch; without it the release
        // comes settleSeconds after the landing, however the body leans.
        bool waitForCue = true;
        // A person's hand: each decision reaches the screen this much later, plus up to
        // reactionJitter more, drawn from the player's own seeded draws (a run stays reproducible).
        double reactionSeconds = 0, reactionJitter = 0;
        uint64_t seed = 1;
        float restSpeed = 0.3f;        // metres per second under which the body looks still
        double restSeconds = 0.4;      // that long still: it has come down, whatever the feet show
    };

    explicit AutoPlayer(eng::Engine& engine);
    AutoPlayer(eng::Engine& engine, Settings settings);

    // Where the finger goes: by default the centre of the controller's touch area.
    void SetPressPoint(eng::Vec2 pixel) { pressPoint = pixel; hasPressPoint = true; }
    eng::Vec2 PressPoint() const;

    void Tick();

    // What the player has seen so far (for runs that validate a level).
    int Jumps() const { return jumps; }
    int Landings() const { return landings; }
    int Backflips() const { return backflips; }
    bool Holding() const { return holding; }

private:
    enum class Phase { findBody, waitStart, crouch, launch, tucked, stretched, settle, stand };
    bool FindBody();
    void Press();
    void Release();
    float Tilt() const;
    bool ReadyToJump(float tilt) const;
    float LowestFoot() const;

    struct Pending {
        bool down = false;
        double at = 0;
    };
    void Send(bool down);
    void FlushDue(double now);

    eng::Engine& engine;
    Settings settings;
    eng::Random hand;
    std::array<Pending, 4> pending{};
    int pendingCount = 0;
    double lastSendAt = 0;
    eng::Vec2 pressPoint{0, 0};
    bool hasPressPoint = false;
    eng::Handle<eng::GameObject> torso, leftFoot, rightFoot;
    Phase phase = Phase::findBody;
    double phaseStart = 0;
    bool holding = false;
    bool inAir = false;
    double airStart = 0;
    float lastTilt = 0, turn = 0;
    float restHeight = 0;        // the lowest foot's height standing
    double landedAt = -1;
    eng::Vec3 lastPosition{0};
    double lastSeen = 0, movingAt = 0;
    bool controlWasOff = false;
    int jumps = 0, landings = 0, backflips = 0;
};
