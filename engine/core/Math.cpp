/*
 * Colour, angle and vector helpers that keep their results in range at the awkward inputs:
 * non-finite hues, rounding at the ends of a range, and zero-length spans or normals.
 */
#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>

namespace eng {

Color Color::Lerp(const Color& x, const Color& y, float t) {
    t = Clamp01(t);
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}

Color Color::FromHSV(float h, float s, float v, float a) {
    // A hue that is not a number has no sector (and would make the sector's index undefined).
    h = std::isfinite(h) ? h - std::floor(h) : 0.0f;
    // Hue 1.25 wraps to 0.25, giving sector 1 and f = 0.5; at full saturation and value that is
    // (0.5, 1, 0).
    float i = std::floor(h * 6.0f);
    float f = h * 6.0f - i;
    float p = v * (1 - s), q = v * (1 - f * s), t = v * (1 - (1 - f) * s);
    // A tiny negative hue can round up to exactly 1 when wrapped, which gives sector 6; the
    // remainder brings it back to 0.
    switch (static_cast<int>(i) % 6) {
        case 0: return {v, t, p, a};
        case 1: return {q, v, p, a};
        case 2: return {p, v, t, a};
        case 3: return {p, q, v, a};
        case 4: return {t, p, v, a};
        default: return {v, p, q, a};
    }
}

Quat EulerToQuat(const Vec3& d) {
    Quat qy = glm::angleAxis(d.y * kDeg2Rad, kUp);
    Quat qx = glm::angleAxis(d.x * kDeg2Rad, kRight);
    Quat qz = glm::angleAxis(d.z * kDeg2Rad, kForward);
    return qy * qx * qz;
}

float NormalizeAngle360(float a) {
    float r = std::fmod(a, 360.0f);
    if (r < 0) r += 360.0f;
    // Adding 360 to a tiny negative angle can round to 360 itself, which is outside the half-open
    // range.
    if (r >= 360.0f) r -= 360.0f;
    return r;
}

Vec3 QuatToEuler(const Quat& q) {
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // glm is column-major: m[col][row].
    float m12 = m[2][1], m02 = m[2][0], m22 = m[2][2], m10 = m[0][1], m11 = m[1][1];
    // Rounding can push the sine just past 1, where asin would return NaN.
    float sx = std::clamp(-m12, -1.0f, 1.0f);
    float x = std::asin(sx), y, z;
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(m02, m22);
        z = std::atan2(m10, m11);
    } else {  // gimbal lock: fold the roll into the yaw
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return {NormalizeAngle360(x * kRad2Deg), NormalizeAngle360(y * kRad2Deg), NormalizeAngle360(z * kRad2Deg)};
}

float DeltaAngle(float current, float target) {
    // From 350 to 10 the difference -340 becomes 20; from 10 to 350 it is 340, then -20.
    float d = NormalizeAngle360(target - current);
    if (d > 180.0f) d -= 360.0f;
    return d;
}

float MoveTowards(float current, float target, float maxDelta) {
    // Returning the target itself avoids overshooting and oscillating around it.
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Reversed ranges work: a = 10, b = 0, v = 2.5 gives 0.75.
float InverseLerp(float a, float b, float v) { return a == b ? 0.0f : Clamp01((v - a) / (b - a)); }

Vec3 ProjectOnPlane(const Vec3& v, const Vec3& n) {
    float len2 = glm::dot(n, n);
    // A near-zero normal defines no plane, so v comes back unchanged. Other normals need not be
    // unit length, as the division by len2 compensates.
    if (len2 < 1e-12f) return v;
    return v - n * (glm::dot(v, n) / len2);
}

}  // namespace eng
