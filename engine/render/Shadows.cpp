// The directional light's shadow map: the opaque casters' depth seen along the light, fitted
// round the part of the scene in front of the camera, and sampled by the mesh shader.
#include "engine/render/Renderer.h"
#include "engine/render/Frustum.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>

namespace eng::render {

bool Renderer::ShadowMapOn(const FrameDesc& frame) const {
  return frame.quality.shadows == ShadowMode::Map && frame.quality.shadowMapSize > 0 && shadowProgram_.Id() != 0;
}

int Renderer::SceneSamples(const FrameDesc& frame) const { return frame.quality.antialias ? options_.msaaSamples : 0; }

namespace {

bool MakeShadowTarget(int size, GLuint& fbo, GLuint& depth) {
  glGenTextures(1, &depth);
  glBindTexture(GL_TEXTURE_2D, depth);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth, 0);
  const GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return ok;
}

// World to the light's clip space, covering a sphere in front of the camera. The centre is
// snapped to whole shadow texels so the shadows do not crawl while the camera follows.
glm::mat4 LightMatrix(const FrameDesc& frame, int size) {
  const float radius = std::max(frame.shadowDistance, 1.0f) * 0.5f;
  const glm::vec3 forward = frame.camera.rotation * glm::vec3(0, 0, 1);
  glm::vec3 centre = frame.camera.position + forward * radius;
  const glm::vec3 dir = glm::length(frame.light.direction) > 0 ? glm::normalize(frame.light.direction) : glm::vec3(0, -1, 0);
  const glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  glm::mat4 view = glm::lookAtRH(glm::vec3(0), dir, up);
  glm::vec3 c = glm::vec3(view * glm::vec4(centre, 1.0f));
  const float texel = 2.0f * radius / static_cast<float>(size);
  c.x = std::floor(c.x / texel) * texel;
  c.y = std::floor(c.y / texel) * texel;
  centre = glm::vec3(glm::inverse(view) * glm::vec4(c, 1.0f));
  view = glm::lookAtRH(centre - dir * (radius * 3.0f), centre, up);
  const glm::mat4 proj = glm::orthoRH_NO(-radius, radius, -radius, radius, 0.0f, radius * 6.0f);
  return proj * view;
}

}  // namespace

glm::mat4 Renderer::RenderShadowMap(const FrameDesc& frame) {
  const int size = std::clamp(frame.quality.shadowMapSize, 64, 4096);
  if (size != shadowSize_) {
    if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
    if (shadowDepth_) glDeleteTextures(1, &shadowDepth_);
    shadowFbo_ = shadowDepth_ = 0;
    shadowSize_ = 0;
    if (!MakeShadowTarget(size, shadowFbo_, shadowDepth_)) return glm::mat4(1.0f);
    shadowSize_ = size;
  }
  lightViewProj_ = LightMatrix(frame, size);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glViewport(0, 0, size, size);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_BLEND);
  // Both faces: thin one-sided props (the plane, leaves) must still cast.
  glDisable(GL_CULL_FACE);
  shadowProgram_.Use();
  glUniformMatrix4fv(shadowU_.lightViewProj, 1, GL_FALSE, glm::value_ptr(lightViewProj_));
  const Frustum light(lightViewProj_);
  for (const MeshDraw& d : frame.meshes) {
    if (!d.castsShadow || d.colour.a < 1.0f) continue;
    const GpuMesh* mesh = MeshFor(d);
    if (!mesh || !light.MayShow(Transformed(mesh->Bounds(), d.model))) continue;
    glUniformMatrix4fv(shadowU_.model, 1, GL_FALSE, glm::value_ptr(d.model));
    mesh->Draw();
  }
  return lightViewProj_;
}

}  // namespace eng::render
