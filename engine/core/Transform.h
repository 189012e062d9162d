// Where an object is: local position, rotation and scale relative to its parent, and the world
// values derived through the parent chain. World values are computed on demand, so a parent that
// moves carries its children with no bookkeeping. Every write stamps the transform from a counter
// of its thread, so a reader that remembers a world pose can tell cheaply that it still holds.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

class GameObject;

enum class Space { Self, World };

class Transform {
public:
    explicit Transform(GameObject* owner) : owner(owner) { Touch(); }

    GameObject* Owner() const { return owner; }
    GameObject* Parent() const { return parent; }
    const std::vector<GameObject*>& Children() const { return children; }
    int ChildCount() const { return static_cast<int>(children.size()); }
    GameObject* GetChild(int i) const { return children.at(static_cast<size_t>(i)); }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    // Reparents; with worldPositionStays the world pose is kept, else the local one.
    void SetParent(GameObject* newParent, bool worldPositionStays = true);
    bool IsChildOf(const GameObject* ancestor) const;

    Vec3 GetLocalPosition() const { return localPosition; }
    void SetLocalPosition(const Vec3& p) {
        localPosition = p;
        Touch();
    }
    Quat GetLocalRotation() const { return localRotation; }
    void SetLocalRotation(const Quat& q) {
        localRotation = glm::normalize(q);
        Touch();
    }
    Vec3 GetLocalScale() const { return localScale; }
    void SetLocalScale(const Vec3& s) {
        localScale = s;
        Touch();
    }
    Vec3 GetLocalEulerAngles() const { return QuatToEuler(localRotation); }
    void SetLocalEulerAngles(const Vec3& deg) {
        localRotation = EulerToQuat(deg);
        Touch();
    }

    Vec3 GetPosition() const;
    void SetPosition(const Vec3& p);
    Quat GetRotation() const;
    void SetRotation(const Quat& q);
    Vec3 GetEulerAngles() const { return QuatToEuler(GetRotation()); }
    void SetEulerAngles(const Vec3& deg) { SetRotation(EulerToQuat(deg)); }
    Vec3 GetLossyScale() const;
    void SetPositionAndRotation(const Vec3& p, const Quat& q);
    // The same for a caller that holds the parent's world rotation as the parent's GetRotation()
    // gives it (one that has just written the parent): the result is the same to the bit, without
    // walking the chain for it. Returns the world rotation as GetRotation() now reads it.
    Quat SetPositionAndRotation(const Vec3& p, const Quat& q, const Quat& parentRotation);

    Vec3 Forward() const { return GetRotation() * kForward; }
    Vec3 Up() const { return GetRotation() * kUp; }
    Vec3 Right() const { return GetRotation() * kRight; }

    Mat4 LocalToWorldMatrix() const;
    Mat4 WorldToLocalMatrix() const;
    Vec3 TransformPoint(const Vec3& p) const;
    Vec3 InverseTransformPoint(const Vec3& p) const;
    Vec3 TransformDirection(const Vec3& d) const { return GetRotation() * d; }
    Vec3 InverseTransformDirection(const Vec3& d) const { return glm::inverse(GetRotation()) * d; }

    void Translate(const Vec3& delta, Space relativeTo = Space::Self);
    void Rotate(const Vec3& eulerDegrees, Space relativeTo = Space::Self);
    void Rotate(const Vec3& axis, float degrees, Space relativeTo = Space::Self);
    void LookAt(const Vec3& worldPoint, const Vec3& worldUp = kUp);

    // The stamp of this moment on this thread: every later write to any transform is stamped
    // higher. A reader keeps it beside a world pose it read.
    static uint64_t StampNow();
    // Whether this transform or one above it was written after `stamp` (a StampNow() value). When
    // not, the world pose reads exactly as it did then.
    bool ChangedSince(uint64_t stamp) const;

private:
    void Touch();  // a write: local values or parent
    friend class GameObject;
    friend class World;
    GameObject* owner;
    GameObject* parent = nullptr;
    std::vector<GameObject*> children;
    Vec3 localPosition{0, 0, 0};
    Quat localRotation{1, 0, 0, 0};
    Vec3 localScale{1, 1, 1};
    uint64_t stamp = 0;  // when last written (StampNow's counter)
};

}  // namespace eng
