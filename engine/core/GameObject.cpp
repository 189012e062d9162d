/*
 * Answers questions about an object's place in the hierarchy by walking parent links up or child
 * lists down. Changes that concern other objects, such as activation and new components, are
 * passed to the World.
 */
#include "engine/core/GameObject.h"

#include "engine/core/World.h"

namespace eng {

GameObject::GameObject(World* w, std::string n) : name(std::move(n)), world(w) {}
GameObject::~GameObject() = default;

bool GameObject::ActiveInHierarchy() const {
    for (const GameObject* o = this; o; o = o->transform.Parent())
        if (!o->activeSelf) return false;
    return true;
}

void GameObject::SetActive(bool active) {
    if (activeSelf == active) return;
    // The flag changes before the world is told, so ActiveInHierarchy already gives the new answer
    // there.
    activeSelf = active;
    world->OnActivationChanged(this);
}

std::string GameObject::Path() const {
    std::string p = name;
    for (const GameObject* o = transform.Parent(); o; o = o->transform.Parent()) p = o->name + "/" + p;
    return p;
}

Component* GameObject::AddComponentByName(std::string_view typeName) {
    const TypeInfo* t = TypeRegistry::Get().Find(typeName);
    if (!t || !t->createComponent) return nullptr;
    return world->AddComponent(this, std::unique_ptr<Component>(t->createComponent()));
}

// For "a/b" the first live child named "a" is taken, then "b" is sought under it; a second "a" is
// not tried if that fails. An empty path gives nullptr, not this object.
GameObject* GameObject::FindChild(std::string_view path) const {
    const GameObject* at = this;
    while (!path.empty() && at) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (GameObject* c : at->transform.Children())
            if (c->name == part && !c->IsDestroyRequested()) {
                next = c;
                break;
            }
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(at == this ? nullptr : at);
}

}  // namespace eng
