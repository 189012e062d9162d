// The whole ragdoll's spin about the flip axis (world right). The assist's drive turns only the
// pelvis, and the tucked limbs, tied to it about that axis by their muscles alone, keep the
// spin they had: braking a flip means taking the spin out of every part together. A change is
// a rigid turn of the whole body about its centre of mass, so the pose and the flight stay as
// they are and the body's momentum is kept.
#pragma once
#include <vector>

#include "engine/core/Handle.h"
#include "engine/physics/Rigidbody.h"

namespace BodySpin {
// Mass-weighted mean of the parts' spin about world right, radians per second (negative is
// backward); 0 with no mass.
float Rate(const std::vector<eng::Handle<eng::Rigidbody>>& parts);
// Turns every part rigidly about the parts' mass centre by `delta` radians per second more.
void Add(const std::vector<eng::Handle<eng::Rigidbody>>& parts, float delta);
// The change that brings `rate` toward `target` by at most `most` (radians per second).
float Toward(float rate, float target, float most);
}  // namespace BodySpin
