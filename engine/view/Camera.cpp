/*
 * Chooses the main camera and converts between world space and screen pixels. The view and
 * projection matrices are computed from the transform and fields at each call, so a changed field
 * takes effect at once. WorldToScreenPoint multiplies through both matrices, ScreenPointToRay
 * inverts their product, and ScreenToWorldPoint follows the resulting ray to the wanted depth. The
 * conversions that use the screen size need a current engine.
 */
#include "engine/view/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

namespace eng {

Camera* Camera::Main() {
    Engine* e = Engine::Current();
    if (!e) return nullptr;
    // An untagged camera is only a fallback, so the scan goes on after finding one: a tagged
    // camera may come later. The result is null if no camera qualifies.
    Camera* any = nullptr;
    for (Component* c : e->world.AllComponents()) {
        auto* cam = ComponentCast<Camera>(c);
        if (!cam || !cam->IsActiveAndEnabled() || cam->IsDestroyRequested()) continue;
        if (cam->gameObject->CompareTag("MainCamera")) return cam;
        if (!any) any = cam;
    }
    return any;
}

float Camera::Aspect() const {
    const Application& app = Engine::Current()->app;
    return app.screenHeight > 0 ? static_cast<float>(app.screenWidth) / static_cast<float>(app.screenHeight) : 1.0f;
}

Mat4 Camera::ViewMatrix() const {
    // Our camera looks along +Z with +X right: a left-handed view. GL cameras look along -Z,
    // so Z flips and X stays screen right.
    Mat4 world = glm::translate(Mat4(1), transform().GetPosition()) * glm::mat4_cast(transform().GetRotation());
    Mat4 flip = glm::scale(Mat4(1), Vec3(1, 1, -1));
    return flip * glm::inverse(world);
}

Mat4 Camera::ProjectionMatrix() const {
    float aspect = Aspect();
    if (orthographic) {
        float h = orthographicSize, w = h * aspect;
        return glm::ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
    }
    return glm::perspective(fieldOfView * kDeg2Rad, aspect, nearClipPlane, farClipPlane);
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
    const Application& app = Engine::Current()->app;
    Vec4 clip = ProjectionMatrix() * ViewMatrix() * Vec4(world, 1);
    float depth = glm::dot(world - transform().GetPosition(), transform().Forward());
    // In perspective, w is zero for points in the camera's own plane, where the division below has
    // no usable result.
    if (std::abs(clip.w) < 1e-9f) return {0, 0, depth};
    Vec3 ndc = Vec3(clip) / clip.w;
    return {(ndc.x * 0.5f + 0.5f) * static_cast<float>(app.screenWidth), (ndc.y * 0.5f + 0.5f) * static_cast<float>(app.screenHeight), depth};
}

Ray Camera::ScreenPointToRay(const Vec2& screen) const {
    const Application& app = Engine::Current()->app;
    float nx = screen.x / static_cast<float>(app.screenWidth) * 2 - 1;
    float ny = screen.y / static_cast<float>(app.screenHeight) * 2 - 1;
    Mat4 inv = glm::inverse(ProjectionMatrix() * ViewMatrix());
    // Depths -1 and 1 are the near and far planes in GL clip space. Unprojecting both serves
    // perspective and orthographic views alike, and puts the ray's origin on the near plane, not
    // at the camera.
    Vec4 a = inv * Vec4(nx, ny, -1, 1);
    Vec4 b = inv * Vec4(nx, ny, 1, 1);
    Vec3 pa = Vec3(a) / a.w, pb = Vec3(b) / b.w;
    return {pa, glm::normalize(pb - pa)};
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const {
    Ray r = ScreenPointToRay({screen.x, screen.y});
    float along = glm::dot(r.direction, transform().Forward());
    if (std::abs(along) < 1e-6f) return r.origin;
    // z is the distance along the camera's forward axis, not along the ray.
    float t = (screen.z - glm::dot(r.origin - transform().GetPosition(), transform().Forward())) / along;
    return r.GetPoint(t);
}

}  // namespace eng
