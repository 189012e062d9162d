// A scene object: name, tag, layer, active flag, transform and an ordered list of components it
// owns. Objects are created and destroyed through the World; everything else refers to them by
// Handle<GameObject>.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Transform.h"

namespace eng {

class Component;
class World;

class GameObject : public Object {
public:
    explicit GameObject(World* world, std::string name);
    ~GameObject() override;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    Transform transform{this};

    World& GetWorld() const { return *world; }
    bool ActiveSelf() const { return activeSelf; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);
    bool CompareTag(std::string_view t) const { return tag == t; }
    std::string Path() const;  // "Root/Child/Grandchild"

    // Components, in order. Get* return the first match (of the type or derived from it).
    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }
    template <class T> T* GetComponent() const;
    template <class T> void GetComponents(std::vector<T*>& out) const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;  // self first
    template <class T> void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;
    template <class T> T* AddComponent();
    Component* AddComponentByName(std::string_view typeName);
    GameObject* FindChild(std::string_view pathOrName) const;  // "a/b" walks children by name

    bool keepAliveAcrossScenes = false;  // set on roots by World::DontDestroyOnLoad

private:
    friend class World;
    World* world;
    bool activeSelf = true;
    std::vector<std::unique_ptr<Component>> components;
};

}  // namespace eng

#include "engine/core/Component.h"

namespace eng {

template <class T>
T* GameObject::GetComponent() const {
    for (auto& c : components)
        if (auto* t = ComponentCast<T>(c.get()); t && !c->IsDestroyRequested()) return t;
    return nullptr;
}

template <class T>
void GameObject::GetComponents(std::vector<T*>& out) const {
    for (auto& c : components)
        if (auto* t = ComponentCast<T>(c.get()); t && !c->IsDestroyRequested()) out.push_back(t);
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !ActiveInHierarchy()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (GameObject* child : transform.Children())
        if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !ActiveInHierarchy()) return;
    GetComponents<T>(out);
    for (GameObject* child : transform.Children()) child->GetComponentsInChildren<T>(out, includeInactive);
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->transform.Parent())
        if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
}

}  // namespace eng
