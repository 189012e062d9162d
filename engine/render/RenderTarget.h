// RenderTarget: the frame is drawn into our own framebuffer (multisampled when the driver allows)
// rather than the window's, so the finished image stays readable after Present() for
// screenshots, and the offscreen driver behaves exactly like a real window.
#pragma once

#include "engine/render/Gl.h"

namespace eng::render {

class RenderTarget {
 public:
  RenderTarget() = default;
  ~RenderTarget() { Release(); }
  RenderTarget(const RenderTarget&) = delete;
  RenderTarget& operator=(const RenderTarget&) = delete;

  // (Re)creates the buffers when the size changed; false if the driver refused them.
  bool Ensure(int width, int height, int samples);
  void BindForDrawing() const;
  // Leaves the drawn frame bound for reading, resolved into the single-sampled buffer first when
  // drawn multisampled (a plain one is read where it was drawn: a copy is a whole-screen pass).
  void Resolve() const;
  // Resolves this frame and stretches it over the whole of `dest` (smoothly filtered), which must
  // not be multisampled; `dest` is left bound for drawing. A scene drawn at a lower resolution
  // reaches the full-size target this way.
  void StretchInto(const RenderTarget& dest) const;
  int Width() const { return width_; }
  int Height() const { return height_; }

 private:
  void Release();

  int width_ = 0, height_ = 0, samples_ = 0;
  GLuint drawFbo_ = 0, drawColour_ = 0, drawDepth_ = 0;  // multisampled (or plain when samples 0)
  GLuint readFbo_ = 0, readColour_ = 0;                  // resolved image: only when the driver gave samples
};

}  // namespace eng::render
