/*
 * Moves the platform one leg at a time with a tween and chains the legs through delayed calls:
 * Move runs the tween, its completion schedules OnFinishedMoving, and that either starts the way
 * back or asks for a teleport. LateUpdate works beside this chain, measuring how far the platform
 * really moved and passing that distance to the player's body. The standing volume's callbacks
 * decide whether there is a rider, and the teleport request waits in a flag that LateUpdate polls.
 * Setup has to run before all of this, because it fixes the two end points and hooks up the
 * volumes.
 */
#include "game/world/MovingPlatform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/SceneIO.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tweens.h"
#include "game/player/QX_Controller.h"

void MovingPlatform::Reflect(eng::TypeBuilder<MovingPlatform>& t) {
    // Move and OnFinishedMoving are also scheduled by these strings through Invoke, so a rename
    // has to change both places.
    t.Field("easeMode", &MovingPlatform::easeMode)
        .Field("moveTime", &MovingPlatform::moveTime)
        .Field("waitTime", &MovingPlatform::waitTime)
        .Field("loops", &MovingPlatform::loops)
        .Field("teleports", &MovingPlatform::teleports)
        .Field("usesActivationTrigger", &MovingPlatform::usesActivationTrigger)
        .Field("activationTriggersList", &MovingPlatform::activationTriggersList)
        .Field("endPoint", &MovingPlatform::endPoint)
        .Field("meshFilter", &MovingPlatform::meshFilter)
        .Field("standingTrigger", &MovingPlatform::standingTrigger)
        .Field("teleportFX", &MovingPlatform::teleportFX)
        .Method("Move", &MovingPlatform::Move)
        .Method("OnFinishedMoving", &MovingPlatform::OnFinishedMoving)
        .Method("TryToTeleport", &MovingPlatform::TryToTeleport)
        .Method("TeleportBackToSpawn", &MovingPlatform::TeleportBackToSpawn);
}

bool MovingPlatform::OnPlayerLayer(const eng::Collider& c) {
    return c.gameObject->layer == eng::Layers::NameToLayer("Player");
}

// Setup is virtual, so a derived platform can replace the preparation without overriding Start.
void MovingPlatform::Start() { Setup(); }

void MovingPlatform::Setup() {
    previousPosition = transform().GetPosition();
    overlaps.reserve(32);
    startPoint = transform().GetLocalPosition();
    // Turns the offset into a point in the parent's space: a start of (2, 0, 1) and an offset of
    // (0, 0, 5) give (2, 0, 6). Running Setup a second time would add the start again.
    endPoint = startPoint + endPoint;
    SetupColliders();
    if (!usesActivationTrigger) Invoke("Move", waitTime);
}

void MovingPlatform::SetupColliders() {
    // The callbacks are stored in other objects, so they hold a handle and look the platform up on
    // each call instead of keeping a raw pointer to it.
    auto self = eng::Handle<MovingPlatform>(this);
    if (ColliderHandler* standing = standingTrigger.Get()) {
        standing->onTriggerEnterFunction = [self](eng::Collider& c) {
            if (MovingPlatform* p = self.Get()) p->OnStandingTriggerEnter(c);
        };
        standing->onTriggerExitFunction = [self](eng::Collider& c) {
            if (MovingPlatform* p = self.Get()) p->OnStandingTriggerExit(c);
        };
    }
    // Without activation volumes Setup schedules the first Move itself, so nothing needs to listen
    // to them.
    if (!usesActivationTrigger) return;
    for (auto& h : activationTriggersList)
        if (ColliderHandler* volume = h.Get()) volume->onTriggerEnterFunction = [self](eng::Collider& c) {
                if (MovingPlatform* p = self.Get()) p->OnActivationTriggerEnter(c);
            };
}

void MovingPlatform::OnActivationTriggerEnter(eng::Collider& other) {
    // The flag is never cleared here, so only the first player part to enter starts the platform;
    // a second Move would put two tweens on the same object.
    if (activated || !OnPlayerLayer(other)) return;
    activated = true;
    Invoke("Move", waitTime);
}

// Starts one leg from wherever the platform is now; `returning` is read once, here, to choose the
// goal. With moveTime and waitTime both 1, a looping round trip takes 1 + 1 + 1 + 1 = 4, as the
// platform rests at each end.
void MovingPlatform::Move() {
    auto self = eng::Handle<MovingPlatform>(this);
    auto body = eng::Handle<eng::Rigidbody>(gameObject->GetComponent<eng::Rigidbody>());
    auto go = eng::Handle<eng::GameObject>(gameObject);
    // A kinematic platform is driven through its body, so the physics sees it move (and what
    // stands on it is pushed, not shoved out of an overlap); a plain one moves its transform.
    auto set = [go, body](const eng::Vec3& local) {
        eng::GameObject* g = go.Get();
        if (!g) return;
        eng::Rigidbody* rb = body.Get();
        if (rb && rb->isKinematic && rb->IsActiveAndEnabled()) {
            eng::GameObject* parent = g->transform.Parent();
            // The tween works in the parent's space, so the point is taken through the parent
            // before it goes to the body; with no parent the two spaces are the same.
            rb->MovePosition(parent ? parent->transform.TransformPoint(local) : local);
        } else {
            g->transform.SetLocalPosition(local);
        }
    };
    auto get = [go] { return go ? go->transform.GetLocalPosition() : eng::Vec3(0); };
    eng::Tweens::ToVec3(get, set, returning ? startPoint : endPoint, moveTime)
        .SetEase(easeMode)
        .SetTarget(gameObject)
        .OnComplete([self] {
            if (MovingPlatform* p = self.Get()) p->Invoke("OnFinishedMoving", p->waitTime);
        });
}

// A platform that doesn't loop ends its run here, after a single leg. In teleport mode `returning`
// stays as it is, so every leg heads for the end point, and the next Move comes from
// TeleportBackToSpawn.
void MovingPlatform::OnFinishedMoving() {
    if (!loops) return;
    if (teleports) {
        // Only a request: LateUpdate tests the start area each frame until it is free, however
        // long the player stays there.
        tryingToTeleport = true;
        return;
    }
    returning = !returning;
    Move();
}

void MovingPlatform::TryToTeleport() {
    if (TeleportLocationIsFree()) TeleportBackToSpawn();
}

bool MovingPlatform::TeleportLocationIsFree() const {
    // The drawn size of the platform: its unit mesh times its scale.
    const eng::MeshRenderer* mesh = meshFilter.Get();
    const eng::Vec3 size = mesh ? mesh->transform().GetLossyScale() : transform().GetLossyScale();
    // Half the size plus a margin of 0.5 on each side: a scale of (4, 1, 2) gives half extents of
    // (2.5, 1, 1.5). The absolute value keeps them positive when a mirrored platform has a
    // negative scale.
    const eng::Vec3 half = glm::abs(size) * 0.5f + eng::Vec3(0.5f);
    overlaps.clear();
    return eng::Physics::OverlapBox(startPoint, half, eng::Quat(1, 0, 0, 0), eng::Layers::GetMask({"Player"}), overlaps,
                                    eng::QueryTriggerInteraction::Collide) == 0;
}

void MovingPlatform::TeleportBackToSpawn() {
    // Clearing the request first ends the polling, so one finished leg leads to one jump.
    tryingToTeleport = false;
    transform().SetPosition(startPoint);
    if (eng::Rigidbody* rb = gameObject->GetComponent<eng::Rigidbody>()) rb->SetPosition(startPoint);
    // When the jump comes from outside LateUpdate, as through TryToTeleport, this keeps it from
    // counting as movement that the next frame would pass on to a rider.
    previousPosition = startPoint;
    if (eng::ParticleSystem* fx = teleportFX.Get()) {
        eng::Engine& engine = gameObject->GetWorld().GetEngine();
        // The effect is played on a copy, which leaves the original for the next jump; the delayed
        // call removes the copy, unless it has already gone by then.
        if (eng::GameObject* copy = eng::CloneObject(engine, fx->gameObject)) {
            copy->transform.SetPosition(startPoint);
            copy->SetActive(true);
            if (eng::ParticleSystem* ps = copy->GetComponent<eng::ParticleSystem>()) ps->Play();
            eng::Tweens::DelayedCall(10, [h = eng::Handle<eng::GameObject>(copy)] {
                if (eng::GameObject* go = h.Get()) go->GetWorld().Destroy(go);
            });
        }
        TogglePlayerIsOnPlatform(false);
    }
    Invoke("Move", waitTime);
}

void MovingPlatform::OnStandingTriggerEnter(eng::Collider& other) {
    if (!OnPlayerLayer(other)) return;
    eng::Handle<eng::GameObject> part(other.gameObject);
    auto& parts = playerPartsTriggeredByStandingTrigger;
    // Parts are listed by object, so a part that is already inside isn't added twice.
    if (std::find(parts.begin(), parts.end(), part) != parts.end()) return;
    parts.push_back(part);
    // Only the first part starts the ride: a foot makes the count 1 and switches it on, a hand
    // then makes it 2 and changes nothing.
    if (parts.size() == 1) TogglePlayerIsOnPlatform(true);
}

void MovingPlatform::OnStandingTriggerExit(eng::Collider& other) {
    if (!OnPlayerLayer(other)) return;
    auto& parts = playerPartsTriggeredByStandingTrigger;
    auto it = std::find(parts.begin(), parts.end(), eng::Handle<eng::GameObject>(other.gameObject));
    if (it == parts.end()) return;
    parts.erase(it);
    // The ride lasts until the last listed part has left, so lifting one foot while the other
    // stays doesn't drop the player.
    if (parts.empty()) TogglePlayerIsOnPlatform(false);
}

void MovingPlatform::TogglePlayerIsOnPlatform(bool on) {
    if (playerIsOnPlatform != on)
        gameObject->GetWorld().GetEngine().trace.Emit("platform_carry", {{"on", on}, {"name", gameObject->name}});
    playerIsOnPlatform = on;
    // The body keeps its plane constraints while it rides: the carry moves it directly, and
    // constraints lifted for the ride let it drift and yaw, a drift they then lock in when they
    // come back, and the ragdoll tears itself apart at its next hard push.
}

// Adds the platform's movement of this frame to the main body: if the platform went 0.05 along x,
// so does the body, on top of its own motion. Without a controller or body nothing happens.
void MovingPlatform::UpdatePlayerPosition(const eng::Vec3& displacement) {
    QX_Controller* controller = QX_Controller::Instance();
    eng::Rigidbody* body = controller ? controller->bodyMain.Get() : nullptr;
    if (!body) return;
    eng::Transform& t = body->transform();
    t.SetLocalPosition(t.GetLocalPosition() + displacement);
}

void MovingPlatform::LateUpdate() {
    const eng::Vec3 now = transform().GetPosition();
    const eng::Vec3 displacement = now - previousPosition;
    // This is the distance covered since the last frame, not a speed per second, so it varies with
    // the frame rate.
    currentSpeed = glm::length(displacement);
    if (playerIsOnPlatform && currentSpeed > 0) UpdatePlayerPosition(displacement);
    // Comes after the carry, so the displacement used above holds only the platform's ordinary
    // travel and not the jump.
    if (tryingToTeleport && TeleportLocationIsFree()) TeleportBackToSpawn();
    // Read again instead of reusing `now`, because the teleport may just have moved the platform.
    previousPosition = transform().GetPosition();
}
