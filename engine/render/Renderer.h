// Renderer: draws a FrameDesc into an open Window with OpenGL (3.3 core, or ES 3 when that is
// what the context gives). The 3D scene is lit by one directional light; unit primitives are
// built once at Init(), OBJ models and PNG textures are loaded on request and named by integer
// ids. After the scene come camera-facing particles and text labels, then the UI overlay in
// window pixels. Text is rasterised with SDL2_ttf and cached, so steady frames do not
// re-rasterise or allocate. The frame lives in the renderer's own framebuffer until the next
// Render(), so a screenshot can be taken before or after Present().
//
// The Window must outlive the Renderer (its GL context owns the renderer's objects).
#pragma once

#include "engine/render/FrameDesc.h"
#include "engine/render/GlProgram.h"
#include "engine/render/GpuMesh.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/SpriteBatch.h"
#include "engine/render/Status.h"
#include "engine/render/TextCache.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace eng::render {

class Window;

struct RendererOptions {
  std::string fontPath = SOMERSAULT_DEFAULT_FONT;
  int msaaSamples = 4;              // 0 for none; lowered to what the driver offers
  size_t textCacheCapacity = 256;   // distinct (text, size, outline) entries kept
  int worldTextPx = 64;             // rasterisation size of 3D labels
};

class Renderer {
 public:
  Renderer() = default;
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  Status Init(Window& window, const RendererOptions& options = {});

  // Texture ids serve MeshDraw::textureId and UiDraw::spriteId; -1 on failure.
  int LoadTexturePNG(const std::string& path, std::string* error = nullptr);
  int CreateTextureRGBA(int width, int height, const std::uint8_t* pixels);  // rows top first
  int LoadModelOBJ(const std::string& path, std::string* error = nullptr);   // MeshDraw::modelId
  int LoadFont(const std::string& path);  // UiDraw::fontId; 0 (the default font) on failure

  void Render(const FrameDesc& frame);
  void Present();  // shows the frame in the window

  // Writes the last rendered frame as an RGB PNG.
  bool SaveScreenshotPNG(const std::string& path, std::string* error);
  // The last rendered frame, RGBA with rows top first and alpha forced opaque.
  Status ReadPixels(Image& out);

  const TextCache& Texts() const { return texts_; }
  // The width of one line of UI text at a font size, in the same units, in the UI's font.
  float MeasureText(std::string_view text, float fontSize);
  const std::string& GlVersion() const { return glVersion_; }

 private:
  struct Texture {
    GLuint id = 0;
    int width = 0, height = 0;
  };

  // The look: shadows, sky and materials (Shadows.cpp, Sky.cpp, Materials.cpp).
  Status InitLook(bool gles);
  void ReleaseLook();
  int SceneSamples(const FrameDesc& frame) const;  // multisampling the quality level allows
  // Draws the casters' depth from the light; returns the world-to-light-clip matrix.
  glm::mat4 RenderShadowMap(const FrameDesc& frame);
  bool ShadowMapOn(const FrameDesc& frame) const;
  void BindLookUniforms(const FrameDesc& frame);
  void SetMaterial(const MaterialDesc& material);
  void DrawSky(const FrameDesc& frame, const glm::mat4& viewProj);
  void AddBlobShadows(const FrameDesc& frame);

  GLuint TextureOrWhite(int id) const;
  const GpuMesh* MeshFor(const MeshDraw& draw) const;
  void DrawMeshes(const FrameDesc& frame, const glm::mat4& viewProj, bool transparent);
  void AddWorldSprites(const FrameDesc& frame);
  // Quality: the far plane under the level's far clip; the scene drawn into a target scaled
  // down by the level's resolution scale and stretched over the full-size one before the UI.
  static float FarPlane(const FrameDesc& frame);
  bool BindSceneTarget(const FrameDesc& frame, int width, int height);
  void FinishSceneTarget();
  void AddUi(const UiDraw& item, float pixelScale);
  void AddUiText(const UiDraw& item, float pixelScale);
  // Sliced sprites and text shadows (UiLook.cpp); AddUiSliced is false when the item is not sliced.
  bool AddUiSliced(const UiDraw& item);
  void AddUiTextShadow(const UiDraw& item, const TextCache::Entry& e, float x0, float y0, float texelsPerPixel);
  static void RotatedCorners(glm::vec2 centre, float x0, float y0, float x1, float y1, float rotationDeg,
                             glm::vec3 (&out)[4]);

  Window* window_ = nullptr;
  RendererOptions options_;
  std::string glVersion_;
  GlProgram meshProgram_, spriteProgram_;
  struct {
    GLint model, viewProj, normalMat, colour, tex, toLight, lightColour, ambient, camPos, fogColour, fog;
  } meshU_{};
  struct {
    GLint lightViewProj, shadowMap, shadowOn, shadowStrength, shadowTexel, shading, material, specular;
  } lookU_{};
  GlProgram shadowProgram_, skyProgram_;
  struct {
    GLint model, lightViewProj;
  } shadowU_{};
  struct {
    GLint invViewProj, top, horizon, ground, sharpness;
  } skyU_{};
  GLuint shadowFbo_ = 0, shadowDepth_ = 0, emptyVao_ = 0;
  int shadowSize_ = 0;
  glm::mat4 lightViewProj_{1.0f};
  struct {
    GLint matrix, disc, tex;
  } spriteU_{};
  std::array<GpuMesh, 5> primitives_;  // indexed by MeshKind up to Plane
  std::vector<GpuMesh> models_;
  std::vector<Texture> textures_;
  GLuint white_ = 0;
  GLuint repeatSampler_ = 0, clampSampler_ = 0;  // meshes tile textures; sprites never wrap
  RenderTarget target_;
  RenderTarget sceneTarget_;  // the 3D scene below full resolution; unused at a scale of 1
  bool sceneScaled_ = false;
  SpriteBatch world_, overlay_;
  TextCache texts_;
  glm::vec3 camRight_{1, 0, 0}, camUp_{0, 1, 0};
  Image readback_;  // reused by screenshots
  std::string measureScratch_;
};

}  // namespace eng::render
