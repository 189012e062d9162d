/*
 * Times one plain Bullet step of a ragdoll that mirrors the one in the game's physics world. The
 * copy is built on the first Step from the game's live bodies, hinges and static geometry. Each
 * Step then overwrites the copy's poses, velocities and motor settings with the game's and times
 * only the solver call, so results never drift from one step to the next. Collision shapes are
 * borrowed from the game, which therefore has to outlive the copy.
 */
#include "bench/bench_ragdoll/BareRagdoll.h"

#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace {
// The ragdoll's parts meet the level but not each other, as in the game.
constexpr int kPartGroup = 2, kLevelGroup = 1;
}  // namespace

// The world points at the members above it. The containers below are destroyed before it, hence
// the explicit removal in the destructor.
struct BareRagdoll::World {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    // Pairs a borrowed game body with its owned copy. The motion state is declared before the body
    // that points to it, so it is destroyed after it.
    struct Part {
        btRigidBody* game;
        std::unique_ptr<btDefaultMotionState> motion;
        std::unique_ptr<btRigidBody> body;
    };
    struct Hinge {
        btHingeConstraint* game;
        std::unique_ptr<btHingeConstraint> bare;
    };
    std::vector<Part> parts;
    std::vector<Hinge> hinges;
    std::vector<std::unique_ptr<btCollisionObject>> statics;
    eng::PhysicsWorld* physics = nullptr;
    eng::GameObject* ragdoll = nullptr;
    bool built = false;

    ~World() {
        for (Hinge& h : hinges) world.removeConstraint(h.bare.get());
        for (Part& p : parts) world.removeRigidBody(p.body.get());
        for (auto& s : statics) world.removeCollisionObject(s.get());
    }
};

// Only remembers where to look; Build runs in the first Step, when the joints must already have
// their constraints.
BareRagdoll::BareRagdoll(eng::Engine& engine, eng::GameObject& ragdoll) : w(std::make_unique<World>()) {
    w->physics = &eng::PhysicsWorld::Of(engine);
    w->ragdoll = &ragdoll;
}

// After the game's first step: its joints build their constraints in their first step.
void BareRagdoll::Build() {
    eng::PhysicsWorld& physics = *w->physics;
    eng::GameObject& ragdoll = *w->ragdoll;
    w->built = true;
    w->world.setGravity(physics.Bullet().getGravity());
    w->world.getSolverInfo().m_numIterations = 10;

    std::vector<eng::Rigidbody*> bodies;
    ragdoll.GetComponentsInChildren<eng::Rigidbody>(bodies, true);
    // Leads from a game body to its copy, so that the hinges can be attached to the right pair.
    std::unordered_map<const btRigidBody*, btRigidBody*> bareOf;
    for (eng::Rigidbody* rb : bodies) {
        btRigidBody* g = rb->Bullet();
        if (!g) continue;
        btVector3 invInertia = g->getInvInertiaDiagLocal();
        // Bullet exposes the inverse inertia, so it is turned back: 4 becomes 0.25. A zero,
        // meaning the axis cannot turn, stays zero, which Bullet converts to zero again.
        btVector3 inertia(invInertia.x() > 0 ? 1 / invInertia.x() : 0, invInertia.y() > 0 ? 1 / invInertia.y() : 0,
                          invInertia.z() > 0 ? 1 / invInertia.z() : 0);
        World::Part p{g, std::make_unique<btDefaultMotionState>(g->getWorldTransform()), nullptr};
        btRigidBody::btRigidBodyConstructionInfo info(g->getMass(), p.motion.get(), g->getCollisionShape(), inertia);
        info.m_friction = g->getFriction();
        info.m_rollingFriction = g->getRollingFriction();
        info.m_restitution = g->getRestitution();
        info.m_linearDamping = g->getLinearDamping();
        info.m_angularDamping = g->getAngularDamping();
        p.body = std::make_unique<btRigidBody>(info);
        p.body->setLinearFactor(g->getLinearFactor());
        p.body->setAngularFactor(g->getAngularFactor());
        // Without this a resting copy could fall asleep and the timed step would skip its work.
        p.body->setActivationState(DISABLE_DEACTIVATION);
        w->world.addRigidBody(p.body.get(), kPartGroup, kLevelGroup);
        bareOf[g] = p.body.get();
        w->parts.push_back(std::move(p));
    }

    std::vector<eng::HingeJoint*> joints;
    ragdoll.GetComponentsInChildren<eng::HingeJoint>(joints, true);
    for (eng::HingeJoint* j : joints) {
        btTypedConstraint* c = j->Constraint();
        // The type is checked before the cast below; joints without a constraint or with another
        // kind are left out.
        if (!c || c->getConstraintType() != HINGE_CONSTRAINT_TYPE) continue;
        auto* g = static_cast<btHingeConstraint*>(c);
        // Both ends need a copy. This check also keeps the lookups below from inserting a null
        // entry and dereferencing it.
        if ( !bareOf.count(&g->getRigidBodyA()) || !bareOf.count(&g->getRigidBodyB())) continue;
        // The frames are already local to each body, so they carry over whatever the pose. Limits
        // are copied once, here, while motors are refreshed in each Step.
        auto h = std::make_unique<btHingeConstraint>(*bareOf[&g->getRigidBodyA()], *bareOf[&g->getRigidBodyB()], g->getAFrame(),
                                                     g->getBFrame(), false);
        if (g->hasLimit()) h->setLimit(g->getLowerLimit(), g->getUpperLimit());
        w->world.addConstraint(h.get(), true);
        w->hinges.push_back({g, std::move(h)});
    }

    // The level's solid static geometry, sharing the game's shapes.
    btCollisionObjectArray& objects = physics.Bullet().getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
        const btCollisionObject* o = objects[i];
        // Leaves out moving bodies, kinematic ones and objects without contact response.
        // Transforms are read once, so geometry moved later keeps its old place in the copy.
        if (!o->isStaticObject() || o->isKinematicObject() || !o->hasContactResponse()) continue;
        auto s = std::make_unique<btCollisionObject>();
        s->setCollisionShape(const_cast<btCollisionShape*>(o->getCollisionShape()));
        s->setWorldTransform(o->getWorldTransform());
        s->setFriction(o->getFriction());
        s->setRestitution(o->getRestitution());
        w->world.addCollisionObject(s.get(), kLevelGroup, kPartGroup);
        w->statics.push_back(std::move(s));
    }
}

// Defined here because destroying the unique_ptr needs the complete World type.
BareRagdoll::~BareRagdoll() = default;

// Zero until the first Step has built the copy.
int BareRagdoll::Bodies() const { return static_cast<int>(w->parts.size()); }
int BareRagdoll::Hinges() const { return static_cast<int>(w->hinges.size()); }

// Returns microseconds. The copying comes first and stays outside the timed section.
double BareRagdoll::Step(float dt) {
    if (!w->built) Build();
    for (World::Part& p : w->parts) {
        // Body, interpolation and motion state transforms are all set, so none keeps the pose left
        // by the previous bare step.
        p.body->setWorldTransform(p.game->getWorldTransform());
        p.body->setInterpolationWorldTransform(p.game->getWorldTransform());
        p.motion->setWorldTransform(p.game->getWorldTransform());
        p.body->setLinearVelocity(p.game->getLinearVelocity());
        p.body->setAngularVelocity(p.game->getAngularVelocity());
    }
    // The game's muscles spend their impulse per substep; the bare hinge has one step.
    const float perStep = static_cast<float>(w->physics->Substeps());
    for (World::Hinge& h : w->hinges) {
        // With 4 substeps and a limit of 5 per substep, the single bare step may spend 20. A motor
        // the game has switched off is switched off here too.
        if (h.game->getEnableAngularMotor())
            h.bare->enableAngularMotor(true, h.game->getMotorTargetVelocity(), h.game->getMaxMotorImpulse() * perStep);
        else
            h.bare->enableMotor(false);
    }
    auto start = std::chrono::steady_clock::now();
    // Zero substeps again means one step of exactly dt.
    w->world.stepSimulation(dt, 0, dt);
    double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    return us;
}
