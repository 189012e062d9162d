// A camera component: the view the player sees. It looks along its object's forward (+Z) with
// +Y up. The main camera is the first active camera tagged "MainCamera". Screen points are in
// pixels with the origin at the bottom left, z being the distance in front of the camera.
#pragma once
#include "engine/core/Engine.h"

namespace eng {

struct Ray {
    Vec3 origin;
    Vec3 direction;  // unit length
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera : public Component {
    ENG_COMPONENT(Camera, Component)
public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    bool orthographic = false;
    float orthographicSize = 5;  // half the view's height in world units
    Color backgroundColor{0.53f, 0.76f, 0.92f, 1};

    static Camera* Main();

    float Aspect() const;
    Mat4 ViewMatrix() const;        // world to camera space (camera looks along -Z there, GL style)
    Mat4 ProjectionMatrix() const;  // GL clip space
    Vec3 WorldToScreenPoint(const Vec3& world) const;
    Vec3 ScreenToWorldPoint(const Vec3& screen) const;
    Ray ScreenPointToRay(const Vec2& screen) const;

    static void Reflect(TypeBuilder<Camera>& t) {
        t.Field("fieldOfView", &Camera::fieldOfView)
            .Field("nearClipPlane", &Camera::nearClipPlane)
            .Field("farClipPlane", &Camera::farClipPlane)
            .Field("orthographic", &Camera::orthographic)
            .Field("orthographicSize", &Camera::orthographicSize)
            .Field("backgroundColor", &Camera::backgroundColor);
    }
};

}  // namespace eng
