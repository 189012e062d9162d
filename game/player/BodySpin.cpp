/*
 * Measures and changes how fast a group of rigid bodies turns about the world x axis, as one body.
 * Rate is the mass-weighted mean, 0 without mass; Toward limits a step, and Add applies one.
 */
#include "game/player/BodySpin.h"

#include <algorithm>

namespace BodySpin {

float Rate(const std::vector<eng::Handle<eng::Rigidbody>>& parts) {
    float sum = 0, total = 0;
    for (const auto& part : parts)
        if (const eng::Rigidbody* rb = part.Get()) {
            sum += rb->GetAngularVelocity().x * rb->mass;
            total += rb->mass;
        }
    return total > 0 ? sum / total : 0;
}

void Add(const std::vector<eng::Handle<eng::Rigidbody>>& parts, float delta) {
    if (delta == 0) return;
    eng::Vec3 centre(0);
    float total = 0;
    for (const auto& part : parts)
        if (const eng::Rigidbody* rb = part.Get()) {
            centre += rb->WorldCenterOfMass() * rb->mass;
            total += rb->mass;
        }
    if (total <= 0) return;
    centre /= total;
    const eng::Vec3 spin(delta, 0, 0);
    for (const auto& part : parts)
        if (eng::Rigidbody* rb = part.Get()) {
            if (rb->isKinematic) continue;
            rb->SetAngularVelocity(rb->GetAngularVelocity() + spin);
            // Parts also move around the common centre, or they would only spin in place: delta 1
            // gives a part 2 above it +2 along z.
            rb->SetVelocity(rb->GetVelocity() + glm::cross(spin, rb->WorldCenterOfMass() - centre));
        }
}

// Rate 2, target 5 and most 1 give 1; most must not be negative.
float Toward(float rate, float target, float most) { return std::clamp(target - rate, -most, most); }

}  // namespace BodySpin
