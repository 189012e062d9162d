/*
 * Keeps an offscreen framebuffer for drawing and, when multisampled, a second one that holds the
 * readable result. Ensure must succeed before the other calls, and it rebuilds only when the size
 * or sample count changes. After drawing, Resolve makes the colour readable, and StretchInto goes
 * on to scale it into another target. These calls change the framebuffer bindings and leave them
 * changed.
 */
#include "engine/render/RenderTarget.h"

namespace eng::render {

namespace {

// Leaves fbo bound, so the caller has to restore the binding.
bool Complete(GLuint fbo) {
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

}  // namespace

void RenderTarget::Release() {
  if (drawFbo_) glDeleteFramebuffers(1, &drawFbo_);
  if (readFbo_) glDeleteFramebuffers(1, &readFbo_);
  GLuint rbs[] = {drawColour_, drawDepth_, readColour_};
  for (GLuint rb : rbs)
    if (rb) glDeleteRenderbuffers(1, &rb);
  drawFbo_ = drawColour_ = drawDepth_ = readFbo_ = readColour_ = 0;
  width_ = height_ = 0;
}

bool RenderTarget::Ensure(int width, int height, int samples) {
  // samples_ holds the requested count, not the clamped one. A request for 16 on a driver that
  // allows 8 therefore still matches next time and does not rebuild each frame.
  if (width == width_ && height == height_ && samples == samples_ && drawFbo_) return true;
  Release();
  if (width <= 0 || height <= 0) return false;
  GLint maxSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  const int use = samples > maxSamples ? maxSamples : samples;

  glGenRenderbuffers(1, &drawColour_);
  glBindRenderbuffer(GL_RENDERBUFFER, drawColour_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, use, GL_RGBA8, width, height);
  glGenRenderbuffers(1, &drawDepth_);
  glBindRenderbuffer(GL_RENDERBUFFER, drawDepth_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, use, GL_DEPTH24_STENCIL8, width, height);
  glGenFramebuffers(1, &drawFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, drawColour_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, drawDepth_);

  // Multisampled pixels cannot be read back directly, so they need a single-sampled copy. Only
  // colour is resolved, so this framebuffer has no depth.
  if (use > 0) {
    glGenRenderbuffers(1, &readColour_);
    glBindRenderbuffer(GL_RENDERBUFFER, readColour_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glGenFramebuffers(1, &readFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, readFbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, readColour_);
  }

  const bool ok = Complete(drawFbo_) && (!readFbo_ || Complete(readFbo_));
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!ok) {
    Release();
    return false;
  }
  width_ = width;
  height_ = height;
  samples_ = samples;
  return true;
}

void RenderTarget::BindForDrawing() const {
  glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
  glViewport(0, 0, width_, height_);
}

// Either way, reading ends up on single-sampled colour and drawing on framebuffer 0.
void RenderTarget::Resolve() const {
  if (!readFbo_) {  // drawn single-sampled: readable where it was drawn
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, drawFbo_);
    return;
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, drawFbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, readFbo_);
  // Source and destination rectangles must be the same size, because a multisample resolve cannot
  // scale.
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, readFbo_);
}

void RenderTarget::StretchInto(const RenderTarget& dest) const {
  // Resolving first gives the scaling blit a single-sampled source, which it requires.
  Resolve();
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, dest.drawFbo_);
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, dest.width_, dest.height_, GL_COLOR_BUFFER_BIT, GL_LINEAR);
  // Binds dest for reading and drawing with its own viewport, so later passes land on top of the
  // stretched picture at dest's size.
  dest.BindForDrawing();
}

}  // namespace eng::render
