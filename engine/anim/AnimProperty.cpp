/*
 * Holds the table of properties that tracks can drive, searched linearly by name. The table is
 * built on first use with its built-in entries, so Register and Find work in whatever order
 * modules call them. Entries are never removed, which keeps the pointers that Find hands out
 * valid.
 */
#include "engine/anim/AnimProperty.h"

#include <deque>

namespace eng {

namespace {
// A deque keeps every property where it is, so bound tracks may point at them.
std::deque<AnimProperty>& Properties() {
    static std::deque<AnimProperty> props = [] {
        std::deque<AnimProperty> p;
        p.push_back({"localPosition", 3, false, [](GameObject& go, const Vec4& v) { go.transform.SetLocalPosition(Vec3(v)); }});
        p.push_back({"localRotation", 3, false, [](GameObject& go, const Vec4& v) { go.transform.SetLocalEulerAngles(Vec3(v)); }});
        p.push_back({"localScale", 3, false, [](GameObject& go, const Vec4& v) { go.transform.SetLocalScale(Vec3(v)); }});
        p.push_back({"active", 1, true, [](GameObject& go, const Vec4& v) {
                         bool on = v.x >= 0.5f;
                         // Calls SetActive just on a change, so sampling the same value again
                         // costs no repeated activation.
                         if (go.ActiveSelf() != on) go.SetActive(on);
                     }});
        return p;
    }();
    return props;
}
}  // namespace

void AnimPropertyRegistry::Register(std::string name, AnimSetter setter, int components, bool stepped) {
    auto& props = Properties();
    for (AnimProperty& p : props)
        if (p.name == name) {
            // Overwrites the entry where it stands, so a pointer obtained earlier sees the new
            // setter.
            p.set = std::move(setter);
            p.components = components;
            p.stepped = stepped;
            return;
        }
    props.push_back({std::move(name), components, stepped, std::move(setter)});
}

const AnimProperty* AnimPropertyRegistry::Find(std::string_view name) {
    for (const AnimProperty& p : Properties())
        if (p.name == name) return &p;
    return nullptr;
}

}  // namespace eng
