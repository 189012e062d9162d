// A toolbox of class-wide helpers over the scene hierarchy and the clocks. Utils is a scene
// singleton only so that components can obtain its delayed-call routine through Instance();
// the routine is started by the caller on one of its own components and dies with it.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "game/core/SingletonMB.h"

class Utils : public SingletonMB<Utils> {
    ENG_COMPONENT(Utils, SingletonMB<Utils>)
public:
    // The direct children in child order; empty for no object.
    static std::vector<eng::GameObject*> GetChildren(const eng::GameObject* object);
    // Every descendant: the direct children first, then each child's descendants in order.
    static std::vector<eng::GameObject*> GetAllChildren(const eng::GameObject* object);

    template <class T>
    static std::vector<T*> GetChildrenWithComponent(const eng::GameObject* object) {
        return FirstComponents<T>(GetChildren(object));
    }
    template <class T>
    static std::vector<T*> GetAllChildrenWithComponent(const eng::GameObject* object) {
        return FirstComponents<T>(GetAllChildren(object));
    }

    // Waits `seconds` of real time (unaffected by the time scale), then calls `action` once;
    // with seconds <= 0 the action runs as soon as the routine is started.
    eng::Routine InvokeWithUnscaledTime(std::function<void()> action, double seconds);

    // Time scale 1 and the physics step 0.02 s x the time scale.
    static void ResetTimeScale();

    // Plays `state` on the animator's default layer from normalised time t (0 start, 1 end).
    template <class Animator>
    static void PlayAnimationFromPoint(Animator& animator, const std::string& state, float t) {
        animator.Play(state, 0, t);
    }

private:
    template <class T>
    static std::vector<T*> FirstComponents(const std::vector<eng::GameObject*>& objects) {
        std::vector<T*> out;
        for (eng::GameObject* go : objects)
            if (T* c = go->GetComponent<T>()) out.push_back(c);
        return out;
    }
};
