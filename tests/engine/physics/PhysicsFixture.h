// A tiny engine with physics per test, and builders for the bodies the tests drop and join.
#pragma once
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace test {

using namespace eng;

// Gives each physics test its own engine and a component that records contacts. PhysicsTest builds
// the engine from this config, with project loading switched off, and adds the physics world to
// it; SetUp then fixes the step length. Tests place objects with the builders and advance time
// with Steps. A ContactLog on an object turns its callbacks into strings that tests count
// afterwards.
inline EngineConfig QuietConfig() {
    EngineConfig c;
    c.loadProject = false;
    return c;
}

// Writes every contact event it receives as "Kind:other", e.g. "TriggerEnter:Ball".
class ContactLog : public Component {
    ENG_COMPONENT(ContactLog, Component)
public:
    std::vector<std::string> events;
    Collision lastCollision;
    bool destroyOtherOnEnter = false;

    // Matches the whole string, so "TriggerEnter" without ":Ball" counts nothing.
    int Count(const std::string& e) const { return static_cast<int>(std::count(events.begin(), events.end(), e)); }
    void OnTriggerEnter(Collider& o) override { events.push_back("TriggerEnter:" + o.gameObject->name); }
    void OnTriggerStay(Collider& o) override { events.push_back("TriggerStay:" + o.gameObject->name); }
    void OnTriggerExit(Collider& o) override { events.push_back("TriggerExit:" + o.gameObject->name); }
    void OnCollisionEnter(const Collision& c) override {
        events.push_back("CollisionEnter:" + c.gameObject->name);
        lastCollision = c;
        // Comes last because the lines above still read the other object; afterwards
        // lastCollision.gameObject must not be followed.
        if (destroyOtherOnEnter) gameObject->GetWorld().DestroyImmediate(c.gameObject);
    }
    void OnCollisionStay(const Collision& c) override {
        events.push_back("CollisionStay:" + c.gameObject->name);
        lastCollision = c;
    }
    // Leaves lastCollision as the latest enter or stay set it.
    void OnCollisionExit(const Collision& c) override { events.push_back("CollisionExit:" + c.gameObject->name); }
};

class PhysicsTest : public ::testing::Test {
protected:
    Engine engine{QuietConfig()};
    // Must stay declared after engine, since members are initialised in declaration order.
    PhysicsWorld& physics = engine.AddSystem<PhysicsWorld>(engine);

    void SetUp() override {
        Log::SetQuiet(true);
        engine.time.fixedDeltaTime = 0.02;
    }
    void UseStep(double dt) { engine.time.fixedDeltaTime = dt; }
    // n physics steps, one per frame.
    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(engine.time.fixedDeltaTime);
    }
    // Adding 0.5 rounds to the nearest step: 0.3 s at 0.1 s divides to just under 3, which the
    // cast alone would cut to 2.
    int StepsFor(double seconds) const { return static_cast<int>(seconds / engine.time.fixedDeltaTime + 0.5); }

    GameObject* Object(const std::string& name, const Vec3& pos, GameObject* parent = nullptr) {
        GameObject* go = engine.world.CreateObject(name, parent);
        // The position is in world space even under a parent; for a local offset, call
        // SetLocalPosition afterwards.
        go->transform.SetPosition(pos);
        return go;
    }
    // mass 0: static.
    GameObject* Box(const std::string& name, const Vec3& pos, const Vec3& size, float mass, GameObject* parent = nullptr) {
        GameObject* go = Object(name, pos, parent);
        go->AddComponent<BoxCollider>()->size = size;
        if (mass > 0) go->AddComponent<Rigidbody>()->mass = mass;
        return go;
    }
    GameObject* Ball(const std::string& name, const Vec3& pos, float radius, float mass) {
        GameObject* go = Object(name, pos);
        go->AddComponent<SphereCollider>()->radius = radius;
        if (mass > 0) go->AddComponent<Rigidbody>()->mass = mass;
        return go;
    }
    // Half the 1 m thickness above a centre at -0.5 puts the top at y = 0.
    GameObject* Floor() { return Box("Floor", Vec3(0, -0.5f, 0), Vec3(20, 1, 20), 0); }
};

}  // namespace test
