// PropsManager: a device load test. It lays out a grid of copies of a prefab and turns them all
// about the world's up axis every physics step.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

class PropsManager : public eng::Component {
    ENG_COMPONENT(PropsManager, eng::Component)
public:
    int _row = 10;
    int _line = 20;
    float step = 10;
    float rotateSpeed = 10;  // degrees per second
    std::string prefab;      // the prop's prefab asset
    eng::Quat rotation{1, 0, 0, 0};
    float angle = 0;
    std::vector<eng::Handle<eng::GameObject>> spheres;

    void Start() override;
    void FixedUpdate() override;

    static void Reflect(eng::TypeBuilder<PropsManager>& t) {
        t.Field("_row", &PropsManager::_row)
            .Field("_line", &PropsManager::_line)
            .Field("step", &PropsManager::step)
            .Field("rotateSpeed", &PropsManager::rotateSpeed)
            .Field("prefab", &PropsManager::prefab)
            .Field("rotation", &PropsManager::rotation)
            .Field("angle", &PropsManager::angle);
    }
};
