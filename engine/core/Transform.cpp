/*
 * Keeps local values as the stored pose and derives world values by recursing through the parents,
 * so a world read or write costs time in proportion to depth. World setters convert their argument
 * into the parent's space, store it and call Touch, which is what ChangedSince relies on. The
 * parent pointer and the parent's children list describe the same link and have to change
 * together, as SetParent does.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/World.h"

namespace eng {

namespace {
// One counter per thread: an engine and its objects live on one thread.
thread_local uint64_t writeClock = 0;

// glm's inverse divides the conjugate by the squared length; for a rotation of length one
// exactly that division leaves every component as it is, and the hierarchy's walks do it at
// every level.
Quat InverseRotation(const Quat& q) {
    const float lengthSquared = glm::dot(q, q);
    return lengthSquared == 1 ? glm::conjugate(q) : glm::conjugate(q) / lengthSquared;
}
}  // namespace

uint64_t Transform::StampNow() { return writeClock; }

// Incrementing first puts the stamp above any value StampNow gave earlier: a reader holding 7 sees
// the next write as 8, and 8 > 7 reports the change.
void Transform::Touch() { stamp = ++writeClock; }

bool Transform::ChangedSince(uint64_t since) const {
    // A parent's write does not restamp its children, so the ancestors have to be checked too.
    for (const Transform* t = this; t; t = t->parent ? &t->parent->transform : nullptr)
        if (t->stamp > since) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    if (!parent) return 0;
    auto& sib = parent->transform.children;
    return static_cast<int>(std::find(sib.begin(), sib.end(), owner) - sib.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent) return;
    auto& sib = parent->transform.children;
    sib.erase(std::find(sib.begin(), sib.end(), owner));
    // The range is that of the list without this object: moving A to 1 in A, B, C gives B, A, C.
    // Negative values go first and huge ones last, which SetAsLastSibling uses.
    index = std::clamp(index, 0, static_cast<int>(sib.size()));
    sib.insert(sib.begin() + index, owner);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

bool Transform::IsChildOf(const GameObject* ancestor) const {
    // The walk starts at the owner, so an object counts as its own child; SetParent thereby also
    // refuses to parent an object to itself.
    for (const GameObject* o = owner; o; o = o->transform.parent)
        if (o == ancestor) return true;
    return false;
}

void Transform::SetParent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == parent) return;
    if (newParent && newParent->transform.IsChildOf(owner)) return;  // would make a cycle
    // Read before the link changes, since these getters go through the current parent.
    Vec3 p = GetPosition();
    Quat r = GetRotation();
    Vec3 s = GetLossyScale();
    if (parent) {
        auto& sib = parent->transform.children;
        sib.erase(std::find(sib.begin(), sib.end(), owner));
    }
    parent = newParent;
    if (parent) parent->transform.children.push_back(owner);
    Touch();
    if (worldPositionStays) {
        SetPosition(p);
        SetRotation(r);
        Vec3 ps = parent ? parent->transform.GetLossyScale() : Vec3(1);
        // Divides out the new parent's scale per axis: world 6 under a parent of 2 gives local 3.
        // An axis where the parent is 0 keeps the world value instead of dividing by zero.
        localScale = Vec3(ps.x ? s.x / ps.x : s.x, ps.y ? s.y / ps.y : s.y, ps.z ? s.z / ps.z : s.z);
    }
    // Comes last, when the link, both lists and the local pose are settled.
    owner->GetWorld().OnActivationChanged(owner);
}

Vec3 Transform::GetPosition() const {
    if (!parent) return localPosition;
    return parent->transform.TransformPoint(localPosition);
}

void Transform::SetPosition(const Vec3& p) {
    localPosition = parent ? parent->transform.InverseTransformPoint(p) : p;
    Touch();
}

Quat Transform::GetRotation() const {
    if (!parent) return localRotation;
    return parent->transform.GetRotation() * localRotation;
}

void Transform::SetRotation(const Quat& q) {
    // Normalising keeps rounding errors from building up over repeated writes.
    localRotation = glm::normalize(parent ? InverseRotation(parent->transform.GetRotation()) * q : q);
    Touch();
}

void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
    SetPosition(p);
    SetRotation(q);
}

Quat Transform::SetPositionAndRotation(const Vec3& p, const Quat& q, const Quat& parentRotation) {
    if (!parent) {
        SetPositionAndRotation(p, q);
        return localRotation;
    }
    localPosition = parent->transform.InverseTransformPoint(p);
    localRotation = glm::normalize(InverseRotation(parentRotation) * q);
    Touch();
    // Multiplied out again rather than returning q, because the stored rotation was rounded and
    // normalised. The result can serve as parentRotation for a child.
    return parentRotation * localRotation;
}

Vec3 Transform::GetLossyScale() const {
    if (!parent) return localScale;
    // Scales multiply per axis without regard to rotation, so an unevenly scaled parent with a
    // rotated child is only approximated.
    return parent->transform.GetLossyScale() * localScale;
}

Mat4 Transform::LocalToWorldMatrix() const {
    Mat4 local = glm::translate(Mat4(1), localPosition) * glm::mat4_cast(localRotation) * glm::scale(Mat4(1), localScale);
    return parent ? parent->transform.LocalToWorldMatrix() * local : local;
}

Mat4 Transform::WorldToLocalMatrix() const { return glm::inverse(LocalToWorldMatrix()); }

Vec3 Transform::TransformPoint(const Vec3& p) const {
    // Scale, then rotate, then move, the same order as LocalToWorldMatrix. At position (10, 0, 0)
    // with scale 2 and no rotation, (1, 0, 0) maps to (12, 0, 0).
    Vec3 local = localPosition + localRotation * (localScale * p);
    return parent ? parent->transform.TransformPoint(local) : local;
}

Vec3 Transform::InverseTransformPoint(const Vec3& p) const {
    // The outermost ancestor is undone first, then each level in reverse order: move, rotation,
    // scale.
    Vec3 inParent = parent ? parent->transform.InverseTransformPoint(p) : p;
    Vec3 v = InverseRotation(localRotation) * (inParent - localPosition);
    if (localScale == Vec3(1)) return v;  // what the divisions would leave
    return Vec3(localScale.x ? v.x / localScale.x : v.x, localScale.y ? v.y / localScale.y : v.y,
                localScale.z ? v.z / localScale.z : v.z);
}

void Transform::Translate(const Vec3& d, Space relativeTo) {
    SetPosition(GetPosition() + (relativeTo == Space::Self ? TransformDirection(d) : d));
}

void Transform::Rotate(const Vec3& euler, Space relativeTo) {
    Quat q = EulerToQuat(euler);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (relativeTo == Space::Self) SetLocalRotation(localRotation * q);
    else SetRotation(q * GetRotation());
}

void Transform::Rotate(const Vec3& axis, float degrees, Space relativeTo) {
    Quat q = glm::angleAxis(degrees * kDeg2Rad, glm::normalize(axis));
    if (relativeTo == Space::Self) SetLocalRotation(localRotation * q);
    else SetRotation(q * GetRotation());
}

void Transform::LookAt(const Vec3& target, const Vec3& worldUp) {
    Vec3 f = target - GetPosition();
    // Closer than about 1e-6 there is no usable direction, so the rotation stays as it was.
    if (glm::dot(f, f) < 1e-12f) return;
    f = glm::normalize(f);
    Vec3 up = worldUp;
    // With up almost parallel to the view, the cross product below would nearly vanish and could
    // not be normalised, so another axis stands in, chosen by how steep the view is.
    if (std::abs(glm::dot(f, glm::normalize(up))) > 0.9999f) up = std::abs(f.y) < 0.9f ? kUp : kForward;
    Vec3 r = glm::normalize(glm::cross(up, f));
    // Already of unit length, since f and r are perpendicular unit vectors; quat_cast needs such a
    // pure rotation.
    Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);  // columns: right, up, forward
    SetRotation(glm::quat_cast(m));
}

}  // namespace eng
