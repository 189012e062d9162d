#include "game/player/AutoPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "game/player/QX_Controller.h"
#include "game/player/RZ_Helper.h"
#include "game/player/RagdollProbe.h"

AutoPlayer::AutoPlayer(eng::Engine& e) : AutoPlayer(e, Settings{}) {}

AutoPlayer::AutoPlayer(eng::Engine& e, Settings s) : engine(e), settings(s), hand(s.seed) {}

eng::Vec2 AutoPlayer::PressPoint() const {
    if (hasPressPoint) return pressPoint;
    auto w = static_cast<float>(engine.app.screenWidth), h = static_cast<float>(engine.app.screenHeight);
    // The middle of the part of the screen that counts both before and after the start.
    eng::Vec2 lo{0, 0}, hi{1, 1};
    if (QX_Controller* qx = QX_Controller::Instance()) {
        for (const auto* rects : {&qx->inputArea, &qx->playingArea})
            if (!rects->empty()) {
                lo = glm::max(lo, rects->front().min);
                hi = glm::min(hi, rects->front().max);
            }
    }
    if (hi.x < lo.x || hi.y < lo.y) hi = lo;
    return {(lo.x + hi.x) * 0.5f * w, (lo.y + hi.y) * 0.5f * h};
}

bool AutoPlayer::FindBody() {
    QX_Controller* qx = QX_Controller::Instance();
    if (!qx || !qx->helper || !qx->legsManager) return false;
    LegsManager* legs = qx->legsManager.Get();
    if (!legs->leg1 || !legs->leg2) return false;
    torso = qx->helper->gameObject;
    leftFoot = legs->leg1->gameObject;
    rightFoot = legs->leg2->gameObject;
    return true;
}

void AutoPlayer::Press() {
    Send(true);
    holding = true;
}

void AutoPlayer::Release() {
    Send(false);
    holding = false;
}

// A decision goes to the screen at once, or after the hand's reaction time, in the order made.
void AutoPlayer::Send(bool down) {
    if (settings.reactionSeconds <= 0 && settings.reactionJitter <= 0) {
        if (down) engine.input.QueuePointerDown(PressPoint());
        else engine.input.QueuePointerUp(PressPoint());
        return;
    }
    double at = engine.time.unscaledTime + settings.reactionSeconds + settings.reactionJitter * hand.Value();
    at = std::max(at, lastSendAt);
    lastSendAt = at;
    if (pendingCount == static_cast<int>(pending.size())) FlushDue(1e300);  // a hand this busy acts at once
    pending[static_cast<size_t>(pendingCount++)] = {down, at};
}

void AutoPlayer::FlushDue(double now) {
    int kept = 0;
    for (int i = 0; i < pendingCount; ++i) {
        const Pending& p = pending[static_cast<size_t>(i)];
        if (p.at <= now) {
            if (p.down) engine.input.QueuePointerDown(PressPoint());
            else engine.input.QueuePointerUp(PressPoint());
        } else {
            pending[static_cast<size_t>(kept++)] = p;
        }
    }
    pendingCount = kept;
}

// The game says when a held crouch is upright enough to jump; without that text on screen the
// lean has to do.
bool AutoPlayer::ReadyToJump(float tilt) const {
    QX_Controller* qx = QX_Controller::Instance();
    RZ_Helper* helper = qx ? qx->helper.Get() : nullptr;
    if (!settings.waitForCue) return true;
    if (helper && helper->bShowHelpText && helper->releaseToJumpText)
        return helper->releaseToJumpText->ActiveInHierarchy();
    return std::abs(tilt) < settings.settledTilt;
}

float AutoPlayer::Tilt() const { return torso ? RagdollProbe::Tilt(torso->transform.Up()) : 0; }

float AutoPlayer::LowestFoot() const {
    float a = leftFoot ? RagdollProbe::HeightOverFloor(leftFoot->transform.GetPosition()) : 1e9f;
    float b = rightFoot ? RagdollProbe::HeightOverFloor(rightFoot->transform.GetPosition()) : 1e9f;
    return std::min(a, b);
}

void AutoPlayer::Tick() {
    FlushDue(engine.time.unscaledTime);
    double now = engine.time.time;
    if (!torso || !leftFoot || !rightFoot) {
        // A new scene (first load, restart or death reload): start over with the finger up.
        if (phase != Phase::findBody) {
            phase = Phase::findBody;
            pendingCount = 0;
            holding = false;
            inAir = false;
            controlWasOff = false;
        }
        if (!FindBody()) return;
        phase = Phase::waitStart;
        phaseStart = now;
        restHeight = LowestFoot();
        return;
    }
    // A window that takes over the screen (win, lose, finish) is no place to hold the finger:
    // a player lets go and leaves the screens to their buttons.
    QX_Controller* qx = QX_Controller::Instance();
    if (qx && qx->bDisableControl) {
        if (holding) Release();
        controlWasOff = true;
        return;
    }
    // A race's first tap only starts its countdown: tap once, then wait for the start as a
    // person does, and begin with the usual crouch once the race runs.
    if (PlayerHooks::RaceExists() && !(PlayerHooks::raceStarted && PlayerHooks::raceStarted())) {
        const bool counting = PlayerHooks::raceCountingDown && PlayerHooks::raceCountingDown();
        if (holding) {
            Release();
        } else if (counting) {
            phase = Phase::waitStart;
            phaseStart = now;
        } else if (phase == Phase::waitStart && now - phaseStart >= settings.startWait) {
            Press();
        }
        return;
    }
    // Control handed back after the finish is the final flip: crouch and jump as at the start.
    bool finalFlip = qx && qx->finalFlip;
    if (controlWasOff) {
        controlWasOff = false;
        if (finalFlip) {
            if (!holding) Press();
            phase = Phase::crouch;
            phaseStart = now;
        }
    }
    auto enter = [&](Phase p) {
        phase = p;
        phaseStart = now;
    };
    double inPhase = now - phaseStart;
    float tilt = Tilt();

    // Air time as seen: both feet clearly off the floor, and the body moving (one lying still
    // with its feet over a drop, or on its back, has come down). A backflip is a whole backward
    // turn of the torso within one air time.
    eng::Vec3 at = torso->transform.GetPosition();
    double dt = now - lastSeen;
    bool still = dt > 0 && glm::length(at - lastPosition) / static_cast<float>(dt) < settings.restSpeed;
    if (!still) movingAt = now;
    lastPosition = at;
    lastSeen = now;
    bool air = LowestFoot() > restHeight + settings.airborneHeight && now - movingAt < settings.restSeconds;
    if (air && !inAir) {
        inAir = true;
        airStart = now;
        turn = 0;
        if (phase == Phase::launch) ++jumps;
    } else if (inAir) {
        float d = tilt - lastTilt;
        if (d > 180) d -= 360;
        if (d < -180) d += 360;
        turn += d;
        if (!air) {
            inAir = false;
            if (std::abs(tilt) < 60) ++landings;
            if (turn <= -300) ++backflips;
        }
    }
    lastTilt = tilt;

    switch (phase) {
        case Phase::findBody: break;
        case Phase::waitStart:
            if (inPhase >= settings.startWait) {
                Press();
                enter(Phase::crouch);
            }
            break;
        case Phase::crouch:
            if (inPhase >= settings.crouchSeconds) {
                Release();
                enter(Phase::launch);
            }
            break;
        case Phase::launch:
            // Tuck a moment after the feet leave; a jump that never leaves the floor is tried again.
            // The final flip has no rotation assist to land a tuck: it flies stretched, furthest.
            if (finalFlip && inAir) {
                break;
            } else if (finalFlip && !inAir && inPhase > 0.3) {
                Press();
                landedAt = -1;
                enter(Phase::settle);
            } else if (inAir && now - airStart >= settings.tuckDelay) {
                Press();
                enter(Phase::tucked);
            } else if (!inAir && inPhase > 1.0) {
                Press();
                landedAt = -1;
                enter(Phase::settle);
            }
            break;
        case Phase::tucked:
            // Stretch out once the flip has come round to the landing lean: the stretched body
            // spins slowly and meets the floor feet first.
            if (settings.stretchBeforeLanding && inAir && turn <= -settings.releaseAfterTurn && tilt > settings.releaseTilt[0] && tilt < settings.releaseTilt[1]) {
                Release();
                enter(Phase::stretched);
            } else if (!inAir && now - airStart > 0.3) {
                landedAt = -1;
                enter(Phase::settle);
            }
            break;
        case Phase::stretched:
            // Crouch into the landing: the held press is also what keeps the body upright. A body
            // that came down on its back with the feet up never looks landed: press anyway.
            if (!inAir || LowestFoot() < restHeight + settings.landingCrouchHeight || inPhase > settings.stretchedGiveUp) {
                Press();
                landedAt = -1;
                enter(Phase::settle);
            }
            break;
        case Phase::settle:
            // Jump again from the landing crouch while the body is still upright; a body that
            // lies on the floor is pushed up again after a while.
            if (inAir) {
                landedAt = -1;
            } else if (landedAt < 0) {
                landedAt = now;
            }
            if (!holding) {
                Press();
            } else if (landedAt >= 0 && ((now - landedAt >= settings.settleSeconds && ReadyToJump(tilt)) ||
                                         now - landedAt > settings.cueGiveUp)) {
                Release();
                enter(settings.hopThenJump ? Phase::stand : Phase::launch);
            }
            break;
        case Phase::stand:
            // Stand up out of the landing crouch, then crouch again and jump: a jump from a
            // fresh crouch goes higher and further than one straight out of the landing.
            if (!holding && inPhase >= settings.standSeconds) {
                Press();
                phaseStart = now;
            } else if (holding && inPhase >= settings.recrouchSeconds) {
                Release();
                enter(Phase::launch);
            }
            break;
    }
}
