// The cost our physics layer adds over bare Bullet. The same 14-part planar figure (1.8 m,
// 58.9 kg) stands on a floor and crouches and stands up again every 1.2 s, built once through
// our components (stepped by engine frames, one physics step each) and once directly in Bullet
// with the same shapes, masses, locks, hinges, muscle servo and solver settings. Both run in
// this process, interleaved; each figure is the median of 7 rounds of 3,000 steps.
//
// Prints step_us_bare, step_us_ours, then last physics_overhead_ratio (ours / bare per step).
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

using namespace eng;

namespace {

constexpr float kDt = 0.02f;
constexpr int kJointIterations = 50;
// 60 steps of 0.02 s hold each pose for 1.2 s.
constexpr int kCyclePeriod = 60;  // steps per pose

enum class Shape { Box, Sphere, Capsule };

// One row describes a part for both builds. Centres and hinge heights are world positions in the
// standing pose, and a parent must come before its children because both constructors look it up
// among the parts already made.
struct PartDesc {
    const char* name;
    int parent;  // index, -1: the root
    float mass;
    Shape shape;
    Vec3 size;  // box: full size; sphere: x = radius; capsule (along y): x = radius, y = total height
    Vec3 center;
    float jointY;  // hinge height (to the parent)
    float crouch;  // target angle while crouched, degrees
    float friction;
    bool foot;
};

// Legs at x = ±0.1, arms at ±0.21; the figure faces +z and turns about x.
const PartDesc kParts[] = {
    {"Pelvis", -1, 8.5f, Shape::Box, {0.30f, 0.15f, 0.20f}, {0, 1.005f, 0}, 0, 0, 0.6f, false},
    {"MiddleSpine", 0, 8, Shape::Box, {0.28f, 0.18f, 0.18f}, {0, 1.17f, 0}, 1.08f, 10, 0.6f, false},
    {"Chest", 1, 12, Shape::Box, {0.32f, 0.26f, 0.20f}, {0, 1.39f, 0}, 1.26f, 10, 0.6f, false},
    {"Head", 2, 5, Shape::Sphere, {0.11f, 0, 0}, {0, 1.65f, 0}, 1.52f, 0, 0.6f, false},
    {"LeftUpArm", 2, 1.7f, Shape::Capsule, {0.045f, 0.30f, 0}, {-0.21f, 1.35f, 0}, 1.50f, -40, 0.6f, false},
    {"LeftLowArm", 4, 1.3f, Shape::Capsule, {0.04f, 0.30f, 0}, {-0.21f, 1.05f, 0}, 1.20f, -30, 0.6f, false},
    {"RightUpArm", 2, 1.7f, Shape::Capsule, {0.045f, 0.30f, 0}, {0.21f, 1.35f, 0}, 1.50f, -40, 0.6f, false},
    {"RightLowArm", 6, 1.3f, Shape::Capsule, {0.04f, 0.30f, 0}, {0.21f, 1.05f, 0}, 1.20f, -30, 0.6f, false},
    {"LeftThigh", 0, 6, Shape::Capsule, {0.07f, 0.43f, 0}, {-0.1f, 0.715f, 0}, 0.93f, -70, 0.6f, false},
    {"LeftShin", 8, 2.8f, Shape::Capsule, {0.05f, 0.42f, 0}, {-0.1f, 0.29f, 0}, 0.50f, 100, 0.6f, false},
    {"LeftFoot", 9, 0.9f, Shape::Box, {0.10f, 0.08f, 0.25f}, {-0.1f, 0.04f, 0.05f}, 0.08f, -30, 2.0f, true},
    {"RightThigh", 0, 6, Shape::Capsule, {0.07f, 0.43f, 0}, {0.1f, 0.715f, 0}, 0.93f, -70, 0.6f, false},
    {"RightShin", 11, 2.8f, Shape::Capsule, {0.05f, 0.42f, 0}, {0.1f, 0.29f, 0}, 0.50f, 100, 0.6f, false},
    {"RightFoot", 12, 0.9f, Shape::Box, {0.10f, 0.08f, 0.25f}, {0.1f, 0.04f, 0.05f}, 0.08f, -30, 2.0f, true},
};
constexpr int kPartCount = sizeof(kParts) / sizeof(kParts[0]);

// Steps 0 to 59 give 0 (standing), 60 to 119 the crouch angle, 120 stands again. Both figures take
// their targets from here, in degrees, so they stay in the same phase as long as their step
// counters agree.
float Target(const PartDesc& p, int step) { return (step / kCyclePeriod) % 2 ? p.crouch : 0.0f; }

// ---- through our components ----

struct Ours {
    Engine engine;
    std::vector<HingeJoint*> hinges;
    // Runs parallel to hinges and gives each one's row in kParts. The root has no hinge, so hinge
    // 0 belongs to part 1.
    std::vector<int> hingePart;
    Rigidbody* pelvis = nullptr;
    int step = 0;

    static EngineConfig Config() {
        EngineConfig c;
        c.loadProject = false;
        return c;
    }
    Ours() : engine(Config()) {
        auto& physics = engine.AddSystem<PhysicsWorld>(engine);
        // Equal to the time passed to Frame in Step, so that a frame carries one physics step;
        // another value would make the two timings cover different amounts of work.
        engine.time.fixedDeltaTime = kDt;
        GameObject* floor = engine.world.CreateObject("Floor");
        // The box is 1 high, so its top lies at y = 0, where the soles start: foot centre 0.04
        // less half its height of 0.08.
        floor->transform.SetPosition(Vec3(0, -0.5f, 0));
        auto* fc = floor->AddComponent<BoxCollider>();
        fc->size = Vec3(20, 1, 800);  // each crouch shuffles the figure back a little
        fc->material.friction = 1;
        std::vector<GameObject*> objs;
        for (const PartDesc& p : kParts) {
            GameObject* go = engine.world.CreateObject(p.name, p.parent >= 0 ? objs[static_cast<size_t>(p.parent)] : nullptr);
            go->transform.SetPosition(p.center);
            Collider* c = nullptr;
            if (p.shape == Shape::Box) {
                auto* b = go->AddComponent<BoxCollider>();
                b->size = p.size;
                c = b;
            } else if (p.shape == Shape::Sphere) {
                auto* s = go->AddComponent<SphereCollider>();
                s->radius = p.size.x;
                c = s;
            } else {
                auto* cap = go->AddComponent<CapsuleCollider>();
                cap->radius = p.size.x;
                cap->height = p.size.y;
                c = cap;
            }
            c->material.friction = p.friction;
            auto* rb = go->AddComponent<Rigidbody>();
            rb->mass = p.mass;
            // Keeps the figure in the y-z plane, turning about x only. The feet lose that rotation
            // too and stay level. Bare expresses the same locks as linear and angular factors.
            rb->constraints = RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezeRotationY |
                              RigidbodyConstraints::FreezeRotationZ;
            if (p.foot) rb->constraints = rb->constraints | RigidbodyConstraints::FreezeRotationX;
            if (p.parent >= 0) {
                auto* h = go->AddComponent<HingeJoint>();
                h->connectedBody = objs[static_cast<size_t>(p.parent)]->GetComponent<Rigidbody>();
                // The anchor is relative to the part's centre. For LeftThigh it is 0.93 - 0.715 =
                // 0.215, half the capsule's height, so the hinge sits at its upper end.
                h->anchor = Vec3(0, p.jointY - p.center.y, 0);
                h->axis = Vec3(1, 0, 0);
                h->useSpring = true;
                // The 1000 and 1 have to match strength and damper in Bare::Step, or the two
                // figures no longer do the same work.
                h->spring = {1000, 1, 0};
                h->solverIterations = kJointIterations;
                hinges.push_back(h);
                // The subtraction yields the row number only because p is a reference into kParts;
                // a copy in the loop would break it.
                hingePart.push_back(static_cast<int>(&p - kParts));
            }
            objs.push_back(go);
        }
        pelvis = objs[0]->GetComponent<Rigidbody>();
        // Called once all parts hang below the pelvis. The counterpart in Bare is the collision
        // mask that leaves out the figure's own group.
        physics.IgnoreCollisionsWithin(*objs[0]);
    }
    void Step() {
        // Targets are set before the frame so that the physics step inside it already drives
        // towards them.
        for (size_t i = 0; i < hinges.size(); ++i) hinges[i]->spring.targetPosition = Target(kParts[hingePart[i]], step);
        engine.Frame(kDt);
        ++step;
    }
    float PelvisY() const { return pelvis->transform().GetPosition().y; }
};

// ---- bare Bullet ----

struct Bare {
    // Order matters here: the dispatcher and the world keep pointers to the members above them.
    // Shapes, bodies and hinges come after the world and are therefore destroyed before it.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btHingeConstraint>> hinges;
    std::vector<int> hingePart;
    int step = 0;

    Bare() {
        world.setGravity(btVector3(0, -9.81f, 0));
        // Bounding boxes are refreshed for active objects only, so the resting floor costs nothing
        // here.
        world.setForceUpdateAllAabbs(false);
        // Contacts get these 10 iterations, while the hinges raise their own count to
        // kJointIterations below.
        world.getSolverInfo().m_numIterations = 10;
        // Group bits: a part is in group 2 with mask ~2, so it meets the floor but no other part.
        const int figure = 2, everythingElse = 1;
        // Bullet takes half extents, so this is the same 20 x 1 x 800 floor as in Ours.
        shapes.push_back(std::make_unique<btBoxShape>(btVector3(10, 0.5f, 400)));
        auto floor = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, shapes.back().get()));
        // The transform is set before the body is added, because the world computes its bounding
        // box on adding.
        floor->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
        floor->setFriction(1);
        world.addRigidBody(floor.get(), everythingElse, ~0);
        bodies.push_back(std::move(floor));
        // Angular drag 0.05 per second at this step, as our default.
        float angularDamping = 1 - std::pow(1 - 0.05f * kDt, 1 / kDt);
        std::vector<btRigidBody*> parts;
        for (const PartDesc& p : kParts) {
            // Boxes are halved for Bullet's half extents. A Bullet capsule's height leaves out the
            // round caps, so two radii come off the total: LeftThigh gets 0.43 - 2 * 0.07 = 0.29.
            if (p.shape == Shape::Box) shapes.push_back(std::make_unique<btBoxShape>(btVector3(p.size.x, p.size.y, p.size.z) * 0.5f));
            else if (p.shape == Shape::Sphere) shapes.push_back(std::make_unique<btSphereShape>(p.size.x));
            else shapes.push_back(std::make_unique<btCapsuleShape>(p.size.x, p.size.y - 2 * p.size.x));
            btVector3 inertia;
            shapes.back()->calculateLocalInertia(p.mass, inertia);
            btRigidBody::btRigidBodyConstructionInfo info(p.mass, nullptr, shapes.back().get(), inertia);
            auto body = std::make_unique<btRigidBody>(info);
            body->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.center.x, p.center.y, p.center.z)));
            body->setFriction(p.friction);
            // Clears the default body flags, which would otherwise add Bullet's gyroscopic term.
            body->setFlags(0);
            // Bullet multiplies the angular velocity by (1 - damping)^dt. The value above undoes
            // that power, so each step scales it by exactly 1 - 0.05 * 0.02 = 0.999.
            body->setDamping(0, angularDamping);
            // Parts that come to rest in a held pose may fall asleep, which is why Step wakes them
            // when the pose changes.
            body->setSleepingThresholds(0.05f, 0.05f);
            body->setLinearFactor(btVector3(0, 1, 1));
            body->setAngularFactor(p.foot ? btVector3(0, 0, 0) : btVector3(1, 0, 0));
            world.addRigidBody(body.get(), figure, ~figure);
            parts.push_back(body.get());
            bodies.push_back(std::move(body));
        }
        const btMatrix3x3 zAlongX(0, 0, 1, 1, 0, 0, 0, 1, 0);  // hinge axis (frame z) along world x
        for (int i = 0; i < kPartCount; ++i) {
            const PartDesc& p = kParts[i];
            if (p.parent < 0) continue;
            btRigidBody* a = parts[static_cast<size_t>(i)];
            btRigidBody* b = parts[static_cast<size_t>(p.parent)];
            btTransform joint(zAlongX, btVector3(p.center.x, p.jointY, p.center.z));
            // One world-space joint frame is expressed in the local space of both bodies. The
            // frames coincide in the standing pose, so the hinge angle starts at 0, the target for
            // standing.
            auto h = std::make_unique<btHingeConstraint>(*a, *b, a->getWorldTransform().inverse() * joint,
                                                         b->getWorldTransform().inverse() * joint, false);
            h->setOverrideNumSolverIterations(kJointIterations);
            world.addConstraint(h.get(), true);
            hinges.push_back(std::move(h));
            hingePart.push_back(i);
        }
    }
    // The world holds raw pointers, and the members that own the bodies and hinges are destroyed
    // before it, so everything is taken out first. Hinges go before the bodies they refer to.
    ~Bare() {
        for (auto& h : hinges) world.removeConstraint(h.get());
        for (auto& b : bodies) world.removeRigidBody(b.get());
    }
    void Step() {
        // The same muscle servo: strength 1000, damper 1, speed cap 20 rad/s.
        const float strength = 1000, damper = 1, cap = 20;
        for (size_t i = 0; i < hinges.size(); ++i) {
            btHingeConstraint& h = *hinges[i];
            // Targets are in degrees and Bullet's angle is in radians: -70 becomes about -1.222.
            float error = Target(kParts[hingePart[i]], step) * 0.017453292f - h.getHingeAngle();
            // The divisor is max(0.04, 0.02 + 0.001) = 0.04, so the motor aims to close the error
            // in two steps rather than one. An error of 0.1 rad asks for 2.5 rad/s; -1.222 would
            // ask for -30.5 and is capped at -20.
            float speed = std::clamp(error / std::max(2 * kDt, kDt + damper / strength), -cap, cap);
            // Bullet limits a motor by impulse, so the strength is multiplied by the step: 1000 *
            // 0.02 = 20.
            h.enableAngularMotor(true, speed, strength * kDt);
            // True on the first step of each pose. A sleeping part would otherwise ignore its new
            // motor target.
            if (step % kCyclePeriod == 0) {
                h.getRigidBodyA().activate();
                h.getRigidBodyB().activate();
            }
        }
        // Zero substeps makes Bullet take one step of exactly the time given, with no accumulator
        // or interpolation.
        world.stepSimulation(kDt, 0, kDt);
        ++step;
    }
    // Body 0 is the floor, so the pelvis, first in kParts, is body 1.
    float PelvisY() const { return bodies[1]->getWorldTransform().getOrigin().y(); }
};

// Mean wall-clock time per step over the whole run, which keeps the cost of reading the clock out
// of the figure.
template <class F>
double MicrosPerStep(F&& step, int steps) {
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < steps; ++i) step();
    auto t1 = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::micro>(t1 - t0).count() / steps;
}

// Takes a copy, so the caller's order survives the sort. With 7 rounds it returns the fourth
// smallest; the list must not be empty.
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main() {
    Log::SetQuiet(true);
    Ours ours;
    Bare bare;
    // 300 steps are five whole poses, the last one standing, so the heights printed below compare
    // the figures at the end of a standing phase. Both must advance equally here to stay in phase.
    for (int i = 0; i < 300; ++i) {
        ours.Step();
        bare.Step();
    }
    std::printf("pelvis_height_after_warmup ours: %.4f bare: %.4f\n", ours.PelvisY(), bare.PelvisY());
    const int rounds = 7, steps = 3000;
    std::vector<double> o, b;
    // Alternating the two lets a slow spell of the machine fall on both. A round of 3,000 steps is
    // 50 whole poses, so each round starts at the same point of the cycle and covers the same mix
    // of standing and crouching.
    for (int r = 0; r < rounds; ++r) {
        o.push_back(MicrosPerStep([&] { ours.Step(); }, steps));
        b.push_back(MicrosPerStep([&] { bare.Step(); }, steps));
    }
    double ourUs = Median(o), bareUs = Median(b);
    // Heights that drift far apart mean the figures no longer move alike, and the ratio then
    // compares different work.
    std::printf("pelvis_height_end ours: %.4f bare: %.4f\n", ours.PelvisY(), bare.PelvisY());
    std::printf("step_us_bare: %.2f\n", bareUs);
    std::printf("step_us_ours: %.2f\n", ourUs);
    std::printf("physics_overhead_ratio: %.3f\n", ourUs / bareUs);
    return 0;
}
