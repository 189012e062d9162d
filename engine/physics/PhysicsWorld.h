// The physics of one engine: a Bullet world stepped once per engine physics step with exactly
// that step (no substeps; the engine already accumulates time), gravity (0, -9.81, 0) by
// default. One step: edits of components and transforms moved by game code go to Bullet,
// joints update their muscles, Bullet steps, moved bodies write their objects' transforms, then
// the contacts of the step reach the components as enter/stay/exit events.
//
//   engine.AddSystem<PhysicsWorld>();   // or PhysicsWorld::Of(engine), added on first use
//
// The same inputs give bit-identical results: everything is walked in registration order and
// nothing reads a clock. Steady stepping does not allocate.
#pragma once
#include <array>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsTypes.h"

class btDiscreteDynamicsWorld;
class btCollisionObject;

namespace eng {

class Collider;
class Rigidbody;
class Joint;
namespace phys {
struct WorldState;
class ContactTracker;
}  // namespace phys

// The muscle servo's speed cap: speedAtReference × sqrt(strength / referenceStrength), at most
// maxSpeed (radians per second).
struct ServoSettings {
    float referenceStrength = 1000;
    float speedAtReference = 20;
    float maxSpeed = 60;
    float SpeedCap(float strength) const;
};

class PhysicsWorld : public EngineSystem {
public:
    PhysicsWorld();  // for the engine running on this thread
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;

    static PhysicsWorld& Of(Engine& engine);
    static PhysicsWorld* Current();  // the current engine's, if it has one

    void FixedStep(double dt) override;

    void SetGravity(const Vec3& g);
    Vec3 Gravity() const { return gravity; }
    void SetSolverIterations(int n);
    // Bullet steps per fixed step: fast limbs drift off their joints by about their speed times
    // the step, so a finer step holds a ragdoll together. Muscles keep the fixed step's timing.
    void SetSubsteps(int n) {
        substeps = n < 1 ? 1 : n;
        ApplySolverIterations();
    }
    int Substeps() const { return substeps; }
    // Substeps inside each Bullet step: collision and row set-up once, then this many small
    // steps of the solver passes each (1: off). Cheaper than Bullet steps for the same joints.
    void SetInnerSubsteps(int n);
    int InnerSubsteps() const;
    // Each Bullet step solves the joints' rows exactly through the joint tree, muscles and
    // limits within their caps (the solver passes then serve the contacts), and closes the
    // hinges' gaps after the bodies move. Off: Bullet's row pass for every row.
    void SetExactJoints(bool on);
    bool ExactJoints() const;
    // With exact joints: a step's passes end once the joint tree has settled and no row is left to
    // the passes (no contact, friction or joint outside the tree). On by default.
    void SetSettleEarly(bool on);
    bool SettleEarly() const;
    int SolverIterations() const { return solverIterations; }
    // Most solver passes per fixed step, summed over its substeps (0: no cap): the quality level's
    // budget. It only lowers what SetSolverIterations asked for, never raises it, and leaves at
    // least one pass per substep.
    void SetSolverPassCap(int passesPerFixedStep);
    int SolverPassCap() const { return solverPassCap; }
    // The passes each Bullet substep runs: the asked-for count under the cap.
    int EffectiveSolverIterations() const;
    // The layer matrix: whether objects on these two layers meet (all pairs do by default).
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;
    // Keeps two colliders (their bodies, when they have one) from touching; a ragdoll's parts.
    void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);
    // Every collider under root stops meeting every other collider under root.
    void IgnoreCollisionsWithin(GameObject& root);

    bool queriesHitTriggers = false;
    float contactOffset = 0.01f;  // shapes closer than this count as touching
    ServoSettings servo;

    // Queries, nearest hit first. Colliders on layers outside layerMask are not seen.
    bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t layerMask, RaycastHit& hit,
                 QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    bool SphereCast(const Vec3& origin, float radius, const Vec3& direction, float maxDistance, uint32_t layerMask,
                    RaycastHit& hit, QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Colliders overlapping the box, each once, in registration order; returns their count.
    int OverlapBox(const Vec3& center, const Vec3& halfExtents, const Quat& rotation, uint32_t layerMask,
                   std::vector<Collider*>& out, QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    int OverlapSphere(const Vec3& center, float radius, uint32_t layerMask, std::vector<Collider*>& out,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    btDiscreteDynamicsWorld& Bullet();
    int64_t StepCount() const { return stepCount; }
    float LastStep() const { return lastDt; }

    // --- for the physics components ---
    void Register(Rigidbody& rb);
    void Unregister(Rigidbody& rb);
    void Register(Collider& c);
    void Unregister(Collider& c);
    void Register(Joint& j);
    void Unregister(Joint& j);
    // Applies pending registrations and edits so queries and body calls see them.
    void Prepare();
    void MarkDirty() { dirty = true; }
    // Applies the body's edited settings now (a call on the body must see its new locks).
    void ApplySettings(Rigidbody& rb);
    // Moves the body to where its object's transform is now, velocities kept.
    void Teleport(Rigidbody& rb);
    uint32_t LayerMask(int layer) const { return layerMasks[static_cast<size_t>(layer & 31)]; }
    Engine& GetEngine() const { return engine; }

private:
    void BuildCollider(Collider& c);
    void RemoveColliderObject(Collider& c);
    void RebuildBody(Rigidbody& rb);
    void AddBodyToWorld(Rigidbody& rb);
    void RemoveBodyFromWorld(Rigidbody& rb);
    void ApplyBodySettings(Rigidbody& rb, float dt);
    void PushMovedTransforms();
    void PullBodyTransforms();
    void UpdateJoints(float dt);
    void ProjectJoints();
    void AttachJoint(Joint& j);
    void DetachJoint(Joint& j);
    void DetachJointsOf(Rigidbody& rb);
    void RefreshFilter(btCollisionObject& obj, int layer, bool keepPairs);
    void ApplyIgnores(Collider& c);
    btCollisionObject* ObjectOf(Collider& c);
    bool ShapeChanged(Collider& c);
    void SortBodies();
    void MarkIgnoredGroups();
    void ApplySolverIterations();

    Engine& engine;
    std::unique_ptr<phys::WorldState> bt;
    std::unique_ptr<phys::ContactTracker> contacts;
    std::vector<Rigidbody*> bodies;         // registration order
    std::vector<Rigidbody*> bodiesByDepth;  // parents before children, for writing transforms
    std::vector<Collider*> colliders;
    std::vector<Joint*> joints;
    std::vector<std::pair<ObjectId, ObjectId>> ignoredPairs;
    std::array<uint32_t, 32> layerMasks;
    Vec3 gravity{0, -9.81f, 0};
    int solverIterations = 10;
    int solverPassCap = 0;
    float lastDt = 0.02f;
    int substeps = 1;
    int64_t stepCount = 0;
    bool dirty = true;
    bool bodiesChanged = true;
};

}  // namespace eng
