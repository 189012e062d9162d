// The sky gradient behind the scene and the look's per-frame program set-up: the programs of
// shadows and sky, fog following the quality level, and the cheap blob shadows.
#include "engine/render/Renderer.h"

#include "engine/render/Shaders.h"

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>

namespace eng::render {

Status Renderer::InitLook(bool gles) {
  Status st = shadowProgram_.Build("shadow shader", gles, shaders::kShadowVertex, shaders::kShadowFragment);
  if (!st) return st;
  st = skyProgram_.Build("sky shader", gles, shaders::kSkyVertex, shaders::kSkyFragment);
  if (!st) return st;
  const GlProgram& m = meshProgram_;
  lookU_ = {m.Uniform("uLightViewProj"), m.Uniform("uShadowMap"), m.Uniform("uShadowOn"),
            m.Uniform("uShadowStrength"), m.Uniform("uShadowTexel"), m.Uniform("uShading"),
            m.Uniform("uMaterial"), m.Uniform("uSpecular")};
  shadowU_ = {shadowProgram_.Uniform("uModel"), shadowProgram_.Uniform("uLightViewProj")};
  skyU_ = {skyProgram_.Uniform("uInvViewProj"), skyProgram_.Uniform("uTop"), skyProgram_.Uniform("uHorizon"),
           skyProgram_.Uniform("uGround"), skyProgram_.Uniform("uSharpness")};
  glGenVertexArrays(1, &emptyVao_);
  return Status::Ok();
}

void Renderer::ReleaseLook() {
  if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
  if (shadowDepth_) glDeleteTextures(1, &shadowDepth_);
  if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
  shadowFbo_ = shadowDepth_ = emptyVao_ = 0;
  shadowSize_ = 0;
}

void Renderer::DrawSky(const FrameDesc& frame, const glm::mat4& viewProj) {
  if (!frame.sky.enabled || skyProgram_.Id() == 0) return;
  const SkyDesc& s = frame.sky;
  skyProgram_.Use();
  const glm::mat4 inv = glm::inverse(viewProj);
  glUniformMatrix4fv(skyU_.invViewProj, 1, GL_FALSE, glm::value_ptr(inv));
  glUniform3fv(skyU_.top, 1, glm::value_ptr(s.top));
  glUniform3fv(skyU_.horizon, 1, glm::value_ptr(s.horizon));
  glUniform3fv(skyU_.ground, 1, glm::value_ptr(s.ground));
  glUniform1f(skyU_.sharpness, std::max(s.horizonSharpness, 0.1f));
  // At the far plane, tested but not written: it fills only what no mesh covered.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glDepthMask(GL_TRUE);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
}

void Renderer::BindLookUniforms(const FrameDesc& frame) {
  const bool map = ShadowMapOn(frame) && shadowSize_ > 0;
  glUniform1i(lookU_.shadowOn, map ? 1 : 0);
  glUniform1i(lookU_.shadowMap, 1);
  glUniform1f(lookU_.shadowStrength, std::clamp(frame.shadowStrength, 0.0f, 1.0f));
  glUniform1f(lookU_.shadowTexel, map ? 1.0f / static_cast<float>(shadowSize_) : 0.0f);
  glUniformMatrix4fv(lookU_.lightViewProj, 1, GL_FALSE, glm::value_ptr(lightViewProj_));
  glActiveTexture(GL_TEXTURE1);
  glBindSampler(1, 0);
  glBindTexture(GL_TEXTURE_2D, map ? shadowDepth_ : 0);
  glActiveTexture(GL_TEXTURE0);
  // Far things fade into the horizon of the sky (or the flat clear colour without one).
  const glm::vec3 fogColour = frame.sky.enabled ? frame.sky.horizon : glm::vec3(frame.clearColour);
  glUniform3fv(meshU_.fogColour, 1, glm::value_ptr(fogColour));
  if (!frame.quality.fog) glUniform2f(meshU_.fog, 0.0f, 0.0f);
}

void Renderer::SetMaterial(const MaterialDesc& m) {
  glUniform1i(lookU_.shading, static_cast<int>(m.shading));
  glUniform4f(lookU_.material, std::clamp(m.wrap, 0.0f, 1.0f), static_cast<float>(std::max(m.toonBands, 1)),
              std::max(m.rimStrength, 0.0f), std::max(m.rimPower, 0.5f));
  glUniform1f(lookU_.specular, std::max(m.specular, 0.0f));
}

// Soft discs laid flat on the ground under each caster, in the world sprite batch (depth-tested,
// not written), lifted a little off the surface so they never fight it.
void Renderer::AddBlobShadows(const FrameDesc& frame) {
  if (frame.quality.shadows != ShadowMode::Blob) return;
  for (const BlobShadowDraw& b : frame.blobShadows) {
    if (b.radius <= 0.0f || b.strength <= 0.0f) continue;
    const glm::vec3 n = glm::length(b.normal) > 0 ? glm::normalize(b.normal) : glm::vec3(0, 1, 0);
    const glm::vec3 t = glm::normalize(glm::cross(n, std::abs(n.z) < 0.9f ? glm::vec3(0, 0, 1) : glm::vec3(1, 0, 0)));
    const glm::vec3 u = glm::cross(n, t);
    const glm::vec3 p = b.position + n * 0.02f;
    const glm::vec3 r = t * b.radius, f = u * b.radius;
    const glm::vec3 c[4] = {p - r + f, p + r + f, p + r - f, p - r - f};
    world_.AddQuad(white_, true, c, {0, 0}, {1, 1}, {0.0f, 0.0f, 0.0f, std::min(b.strength, 1.0f)});
  }
}

}  // namespace eng::render
