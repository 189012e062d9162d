// Scene and prefab files to objects and back. A scene file is {"objects": [...]}; a prefab file
// is one object. An object reads:
//   {"id": "player", "name": "Player", "tag": "Player", "layer": "Player", "active": true,
//    "position": [0, 1, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//    "components": [{"type": "Spinner", "enabled": true, "speed": 90}],
//    "children": [...]}
// or, for an instance of a prefab, {"prefab": "prefabs/Coin.json", ...the same keys...,
//    "overrides": {"Coin": {"rotate": false}, "Body/Head:Collider": {...}}}.
// References between objects of one file use their ids ("#player", "#player:Rigidbody"); an
// object inside a prefab instance is named by the instance's id and its id in the prefab
// ("#hud.restartBtn:Button").
#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace eng {

class Engine;
class GameObject;

struct BuildResult {
    bool ok = false;
    std::string error;
    std::vector<GameObject*> roots;
};

// Builds the objects of a scene file's "objects" list under parent and wakes them.
BuildResult BuildScene(Engine& engine, const nlohmann::json& scene, const std::string& file, GameObject* parent = nullptr);
// Builds one object (a prefab file's content) and wakes it.
BuildResult BuildObject(Engine& engine, const nlohmann::json& object, const std::string& file, GameObject* parent = nullptr);

// Instantiates a prefab asset; nullptr (with the error logged) when it does not load.
GameObject* InstantiatePrefab(Engine& engine, const std::string& prefabPath, GameObject* parent = nullptr);
// A deep copy of a live object and its children: references inside the copy point at the copy,
// references outside it are kept. The copy keeps the original's world pose.
GameObject* CloneObject(Engine& engine, GameObject* original, GameObject* parent = nullptr);

// The description of a live object tree in the file format above.
nlohmann::json SaveObjectTree(GameObject* root);

}  // namespace eng
