// Conversions between the engine's glm types and Bullet's, and the poses the physics module
// keeps: an object's frame (position and rotation, no scale) and a body's centre-of-mass frame.
// Internal to the physics module.
#pragma once
#include <btBulletDynamicsCommon.h>

#include "engine/core/Math.h"

namespace eng::phys {

inline btVector3 ToBt(const Vec3& v) { return btVector3(v.x, v.y, v.z); }
inline Vec3 ToVec3(const btVector3& v) { return Vec3(v.x(), v.y(), v.z()); }
inline btQuaternion ToBt(const Quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quat ToQuat(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }
inline btTransform ToBt(const Vec3& p, const Quat& q) { return btTransform(ToBt(q), ToBt(p)); }

}  // namespace eng::phys
