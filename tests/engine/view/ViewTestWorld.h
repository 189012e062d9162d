// A tiny engine and scene builders shared by the view tests.
#pragma once
#include <gtest/gtest.h>

#include "engine/view/Camera.h"
#include "engine/view/Light.h"
#include "engine/view/MeshRenderer.h"
#include "engine/view/TextMesh.h"

namespace eng::testing {

// GoogleTest builds a new fixture for each test, so each test gets its own engine and world, and
// objects added by one are not seen by the next.
class ViewWorld : public ::testing::Test {
protected:
    ViewWorld() : engine(Config()) {}

    static EngineConfig Config() {
        EngineConfig cfg;
        cfg.loadProject = false;
        return cfg;
    }

    // The object is tagged and placed before the camera component is added, so the component never
    // exists on an unplaced object.
    Camera* AddCamera(Vec3 position, Vec3 euler, const char* tag = "MainCamera") {
        GameObject* go = engine.world.CreateObject("Camera");
        go->tag = tag;
        go->transform.SetPosition(position);
        go->transform.SetEulerAngles(euler);
        return go->AddComponent<Camera>();
    }

    Light* AddLight(Vec3 euler) {
        GameObject* go = engine.world.CreateObject("Sun");
        go->transform.SetEulerAngles(euler);
        return go->AddComponent<Light>();
    }

    // Mesh and colour are set only after the renderer has been added, so they take effect from the
    // next render on.
    MeshRenderer* AddMesh(MeshKind kind, Vec3 position, Color color, GameObject* parent = nullptr) {
        GameObject* go = engine.world.CreateObject("Mesh", parent);
        go->transform.SetPosition(position);
        auto* r = go->AddComponent<MeshRenderer>();
        r->mesh = kind;
        r->color = color;
        return r;
    }

    Engine engine;
};

}  // namespace eng::testing
