/*
 * Turns a frame description into a finished image in the renderer's own framebuffer. Init() must
 * succeed first: it builds programs, primitives, samplers and the target, and until then Render()
 * and Present() do nothing. Render() goes in a fixed order, shadow map, opaque meshes, sky,
 * transparent meshes, world sprites, then UI, and each stage relies on the blend, depth and
 * sampler state left by the one before. At a reduced resolution the 3D part goes through
 * sceneTarget_ and is stretched into target_ before the UI. Present() and ReadPixels() both take
 * their image from target_. Texture and model ids are indices into vectors, checked again at each
 * draw.
 */
#include "engine/render/Renderer.h"

#include "engine/render/Frustum.h"
#include "engine/render/Shaders.h"
#include "engine/render/Window.h"

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

namespace eng::render {

namespace {

// Takes RGBA bytes, four per pixel, and leaves the new texture bound on the active unit.
GLuint MakeTexture(int width, int height, const std::uint8_t* pixels) {
  GLuint tex = 0;
  glGenTextures(1, &tex);
  glBindTexture(GL_TEXTURE_2D, tex);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  // The minifying filter below reads mipmaps; without the full chain the texture would be
  // incomplete and sample as black.
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // Counts only while no sampler object is bound: the samplers Render() binds to unit 0 override a
  // texture's own wrap and filters.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  return tex;
}

}  // namespace

// Needs the GL context still current. Names still 0 are skipped, so after an Init() that stopped
// early only what was really made is deleted.
Renderer::~Renderer() {
  ReleaseLook();
  for (Texture& t : textures_)
    if (t.id) glDeleteTextures(1, &t.id);
  if (white_) glDeleteTextures(1, &white_);
  if (repeatSampler_) glDeleteSamplers(1, &repeatSampler_);
  if (clampSampler_) glDeleteSamplers(1, &clampSampler_);
}

// Each failure returns before window_ is set, so a renderer that failed to initialise still counts
// as uninitialised and its Render() returns at once.
Status Renderer::Init(Window& window, const RendererOptions& options) {
  if (window_) return Status::Fail("renderer: already initialised");
  if (!window.IsOpen()) return Status::Fail("renderer: the window is not open");
  options_ = options;
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  const char* device = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  if (!version) return Status::Fail("renderer: no current OpenGL context");
  glVersion_ = std::string(version) + " (" + (device ? device : "?") + ")";

  Status st = meshProgram_.Build("mesh shader", window.IsGles(), shaders::kMeshVertex,
                                 shaders::kMeshFragment);
  if (!st) return st;
  st = spriteProgram_.Build("sprite shader", window.IsGles(), shaders::kSpriteVertex,
                            shaders::kSpriteFragment);
  if (!st) return st;
  st = texts_.Open(options_.fontPath, options_.textCacheCapacity);
  if (!st) return st;

  const GlProgram& m = meshProgram_;
  // Filled by position: the names must follow the field order of meshU_. The fields are all GLint,
  // so a swapped pair would compile and quietly feed the wrong uniform.
  meshU_ = {m.Uniform("uModel"), m.Uniform("uViewProj"), m.Uniform("uNormalMat"), m.Uniform("uColour"),
            m.Uniform("uTex"), m.Uniform("uToLight"), m.Uniform("uLightColour"), m.Uniform("uAmbient"),
            m.Uniform("uCamPos"), m.Uniform("uFogColour"), m.Uniform("uFog")};
  spriteU_ = {spriteProgram_.Uniform("uMatrix"), spriteProgram_.Uniform("uDisc"),
              spriteProgram_.Uniform("uTex")};
  st = InitLook(window.IsGles());
  if (!st) return st;

  // Each mesh must go into the slot of its own MeshKind, since MeshFor() indexes the array by the
  // kind.
  primitives_[static_cast<size_t>(MeshKind::Box)].Upload(MakeBox());
  primitives_[static_cast<size_t>(MeshKind::Sphere)].Upload(MakeSphere());
  primitives_[static_cast<size_t>(MeshKind::Capsule)].Upload(MakeCapsule());
  primitives_[static_cast<size_t>(MeshKind::Cylinder)].Upload(MakeCylinder());
  primitives_[static_cast<size_t>(MeshKind::Plane)].Upload(MakePlane());
  // Sampling this texel multiplies a colour by 1, so untextured items share the textured shader
  // path and keep exactly their own tint.
  const std::uint8_t white[4] = {255, 255, 255, 255};
  white_ = MakeTexture(1, 1, white);
  // Wrapping belongs to the sampler rather than the texture, so the same texture can tile on a
  // mesh and clamp at its edges in a sprite.
  for (auto [sampler, wrap] : {std::pair{&repeatSampler_, GL_REPEAT}, {&clampSampler_, GL_CLAMP_TO_EDGE}}) {
    glGenSamplers(1, sampler);
    glSamplerParameteri(*sampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glSamplerParameteri(*sampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(*sampler, GL_TEXTURE_WRAP_S, wrap);
    glSamplerParameteri(*sampler, GL_TEXTURE_WRAP_T, wrap);
  }
  world_.Init();
  overlay_.Init();

  int w = 0, h = 0;
  window.DrawableSize(w, h);
  // A driver that refuses the multisampled buffers gets a second try without samples; Init() fails
  // only when both are refused.
  if (!target_.Ensure(w, h, options_.msaaSamples) && !target_.Ensure(w, h, 0))
    return Status::Fail("renderer: cannot create a " + std::to_string(w) + "x" + std::to_string(h) +
                        " framebuffer");
  // Set last, because a non-null window_ is what the other methods take as proof that everything
  // above exists.
  window_ = &window;
  return Status::Ok();
}

// The id is the index of the entry just added, so the first texture is 0. A failure's -1 can still
// be passed to a draw: TextureOrWhite() turns it into plain white.
int Renderer::CreateTextureRGBA(int width, int height, const std::uint8_t* pixels) {
  if (!window_ || width <= 0 || height <= 0 || !pixels) return -1;
  textures_.push_back({MakeTexture(width, height, pixels), width, height});
  return static_cast<int>(textures_.size()) - 1;
}

// Raises a negative result to 0, so a failed load yields the default font's id.
int Renderer::LoadFont(const std::string& path) { return std::max(texts_.AddFont(path), 0); }

int Renderer::LoadTexturePNG(const std::string& path, std::string* error) {
  Image img;
  if (Status st = LoadPNG(path, img); !st) {
    if (error) *error = st.message;
    return -1;
  }
  return CreateTextureRGBA(img.width, img.height, img.rgba.data());
}

int Renderer::LoadModelOBJ(const std::string& path, std::string* error) {
  // Binary mode hands the parser the file's bytes without newline translation.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = path + ": cannot open";
    return -1;
  }
  std::stringstream text;
  text << in.rdbuf();
  MeshData data;
  if (Status st = ParseOBJ(text.str(), path, data); !st) {
    if (error) *error = st.message;
    return -1;
  }
  // Growing the vector can move the meshes already in it, so a pointer from MeshFor() must not be
  // kept across a load.
  models_.emplace_back().Upload(data);
  return static_cast<int>(models_.size()) - 1;
}

GLuint Renderer::TextureOrWhite(int id) const {
  return id >= 0 && id < static_cast<int>(textures_.size()) ? textures_[static_cast<size_t>(id)].id
                                                            : white_;
}

// Null means the model id is out of range, and DrawMeshes() then skips the draw. Model is handled
// first because it has no slot in primitives_; other kinds are used as an index unchecked.
const GpuMesh* Renderer::MeshFor(const MeshDraw& draw) const {
  if (draw.kind == MeshKind::Model)
    return draw.modelId >= 0 && draw.modelId < static_cast<int>(models_.size())
               ? &models_[static_cast<size_t>(draw.modelId)]
               : nullptr;
  return &primitives_[static_cast<size_t>(draw.kind)];
}

// Render() calls this twice, for opaque and then for transparent meshes. Meshes are drawn in list
// order, so overlapping transparent ones blend in the order the frame gives them.
void Renderer::DrawMeshes(const FrameDesc& frame, const glm::mat4& viewProj, bool transparent) {
  meshProgram_.Use();
  glUniformMatrix4fv(meshU_.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
  const LightDesc& l = frame.light;
  // Normalising a zero vector would give NaN and spoil all lighting, so a missing direction counts
  // as light from straight above.
  const glm::vec3 toLight = glm::length(l.direction) > 0 ? -glm::normalize(l.direction) : glm::vec3(0, 1, 0);
  glUniform3fv(meshU_.toLight, 1, glm::value_ptr(toLight));
  const glm::vec3 lightColour = l.colour * l.intensity;
  glUniform3fv(meshU_.lightColour, 1, glm::value_ptr(lightColour));
  glUniform3fv(meshU_.ambient, 1, glm::value_ptr(l.ambient));
  glUniform3fv(meshU_.camPos, 1, glm::value_ptr(frame.camera.position));
  glUniform3fv(meshU_.fogColour, 1, glm::value_ptr(glm::vec3(frame.clearColour)));
  glUniform2f(meshU_.fog, frame.fogStart, frame.fogEnd);
  glUniform1i(meshU_.tex, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindSampler(0, repeatSampler_);
  BindLookUniforms(frame);
  const Frustum view(viewProj);
  for (const MeshDraw& d : frame.meshes) {
    // Only the tint's alpha picks the pass, not the texture's. An alpha of 0.4 is skipped in the
    // opaque pass and drawn in the transparent one; 0 or less is skipped in both.
    if ((d.colour.a < 1.0f) != transparent || d.colour.a <= 0.0f) continue;
    const GpuMesh* mesh = MeshFor(d);
    // Bounds are in the mesh's own space, so they are moved to world space before the test against
    // the view.
    if (!mesh || !view.MayShow(Transformed(mesh->Bounds(), d.model))) continue;
    // Keeps normals perpendicular under uneven scaling. With x doubled, normal (1,1,0) becomes
    // (0.5,1,0), still at right angles to the stretched surface direction (2,-1,0); the model
    // matrix itself would give (2,1,0), which is not.
    const glm::mat3 normalMat = glm::inverseTranspose(glm::mat3(d.model));
    glUniformMatrix4fv(meshU_.model, 1, GL_FALSE, glm::value_ptr(d.model));
    glUniformMatrix3fv(meshU_.normalMat, 1, GL_FALSE, glm::value_ptr(normalMat));
    glUniform4fv(meshU_.colour, 1, glm::value_ptr(d.colour));
    SetMaterial(d.material);
    glBindTexture(GL_TEXTURE_2D, TextureOrWhite(d.textureId));
    mesh->Draw();
  }
}

// Builds quads facing the camera from camRight_ and camUp_, so Render() must have set those for
// this frame first.
void Renderer::AddWorldSprites(const FrameDesc& frame) {
  world_.Clear();
  // Over the level's particle budget every k-th particle is kept, so each effect thins out
  // evenly rather than the last ones vanishing.
  const size_t count = frame.particles.size();
  // A budget of 0 or less means no limit.
  const size_t budget = frame.quality.particleBudget > 0 ? static_cast<size_t>(frame.quality.particleBudget) : count;
  const size_t drawn = std::min(count, budget);
  for (size_t i = 0; i < drawn; ++i) {
    // With 10 particles and a budget of 4 the indices are 0, 2, 5 and 7.
    const ParticleDraw& p = frame.particles[drawn == count ? i : i * count / drawn];
    const glm::vec3 r = camRight_ * (p.size * 0.5f), u = camUp_ * (p.size * 0.5f);
    const glm::vec3 c[4] = {p.position - r + u, p.position + r + u, p.position + r - u, p.position - r - u};
    world_.AddQuad(white_, true, c, {0, 0}, {1, 1}, p.colour);
  }
  for (const Text3DDraw& t : frame.texts3d) {
    const TextCache::Entry* e = texts_.Get(t.text, options_.worldTextPx, 0);
    // The height is a divisor just below, so an empty entry has to be dropped here.
    if (!e || e->height <= 0) continue;
    const float halfH = t.height * 0.5f;
    // World size comes from t.height and the texture's proportions, not its resolution: a 128x64
    // texture at height 0.5 gives halfH 0.25 and halfW 0.5.
    const float halfW = halfH * static_cast<float>(e->width) / static_cast<float>(e->height);
    const glm::vec3 r = camRight_ * halfW, u = camUp_ * halfH;
    const glm::vec3 c[4] = {t.position - r + u, t.position + r + u, t.position + r - u, t.position - r - u};
    world_.AddQuad(e->fill, false, c, {0, 0}, {1, 1}, t.colour);
  }
}

// Screen-space quad: local box [x0,x1]x[y0,y1] around centre, rotated counter-clockwise on screen
// (whose y axis points down).
void Renderer::RotatedCorners(glm::vec2 centre, float x0, float y0, float x1, float y1, float rotationDeg,
                    glm::vec3 (&out)[4]) {
  const float a = glm::radians(rotationDeg), cs = std::cos(a), sn = std::sin(a);
  const glm::vec2 local[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
  // At 90 degrees the local point (1,0) lands at (0,-1) from the centre, which is up on a y-down
  // screen, hence counter-clockwise.
  for (int i = 0; i < 4; ++i) {
    const glm::vec2 p = local[i];
    out[i] = glm::vec3(centre.x + p.x * cs + p.y * sn, centre.y - p.x * sn + p.y * cs, 0.0f);
  }
}

void Renderer::AddUi(const UiDraw& item, float pixelScale) {
  if (item.kind == UiKind::Text) {
    AddUiText(item, pixelScale);
    return;
  }
  // Text has already returned, so fillAmount does not hide or crop it.
  const float fill = std::clamp(item.fillAmount, 0.0f, 1.0f);
  if (fill <= 0.0f || item.colour.a <= 0.0f) return;
  if (AddUiSliced(item)) return;
  const glm::vec2 half = item.size * 0.5f;
  glm::vec3 c[4];
  // The right edge and the texture's u are cut by the same fraction, so the image is cropped, not
  // squashed. A width of 200 at fill 0.25 spans -100 to -50 and u 0 to 0.25, and still rotates
  // about the full item's centre.
  RotatedCorners(item.centre, -half.x, -half.y, -half.x + item.size.x * fill, half.y, item.rotationDeg, c);
  overlay_.AddQuad(TextureOrWhite(item.spriteId), false, c, {0, 0}, {fill, 1}, item.colour);
}

float Renderer::MeasureText(std::string_view text, float fontSize) {
  // Measured at a large size and scaled: small sizes round each glyph to whole pixels.
  constexpr int kMeasurePx = 200;
  // Reusing one string keeps its capacity, so repeated measuring need not allocate.
  measureScratch_.assign(text);
  return static_cast<float>(texts_.Width(measureScratch_, kMeasurePx)) * fontSize / static_cast<float>(kMeasurePx);
}

void Renderer::AddUiText(const UiDraw& item, float pixelScale) {
  // From window units to drawable pixels, so text is rasterised for the real pixel density of the
  // display.
  const float drawnPx = item.fontPx * pixelScale;
  const int px = TextCache::RasterSize(drawnPx);
  if (px <= 0) return;
  // The texture is drawn scaled when it was rasterised at a ladder size above the drawn one.
  const float fit = drawnPx / static_cast<float>(px);
  // Divided by fit because the texture is scaled by fit when drawn. With fontPx 30, pixelScale 2
  // and a raster size of 80, fit is 0.75, and a 3-unit outline becomes 8 texels; at 2.67 texels
  // per unit that is 3 again on screen.
  const int outline = static_cast<int>(std::lround(item.outlinePx * pixelScale / fit));
  const TextCache::Entry* e = texts_.Get(item.text, px, outline, item.fontId);
  if (!e) return;
  // Textures are in rasterised pixels; the quad is in window pixels.
  const float texel = pixelScale / fit;
  const float w = static_cast<float>(e->width) / texel, h = static_cast<float>(e->height) / texel;
  const float halfW = item.size.x * 0.5f;
  // Alignment works within the item's width, but nothing clips or wraps: a longer line runs past
  // the box.
  float x0 = item.align == TextAlign::Left ? -halfW : item.align == TextAlign::Right ? halfW - w : -w * 0.5f;
  float y0 = -h * 0.5f;
  // Rounding is done in drawable pixels, then converted back to an offset from the centre. At
  // pixelScale 2 a left edge at 10.3 becomes 20.6, then 21, then 10.5.
  if (item.rotationDeg == 0.0f) {
    // Land glyph texels on whole pixels so unrotated text stays crisp.
    x0 = std::round((item.centre.x + x0) * pixelScale) / pixelScale - item.centre.x;
    y0 = std::round((item.centre.y + y0) * pixelScale) / pixelScale - item.centre.y;
  }
  glm::vec3 c[4];
  // Queued back to front, shadow, outline, fill, as the overlay is drawn without a depth test.
  if (item.shadowColour.a > 0.0f) AddUiTextShadow(item, *e, x0, y0, texel);
  if (e->outline && item.outlineColour.a > 0.0f) {
    // The outline texture has a margin around the letters, so its quad starts that much further
    // left and up to keep both images in register.
    const float o = static_cast<float>(e->outlinePx) / texel;
    RotatedCorners(item.centre, x0 - o, y0 - o, x0 - o + static_cast<float>(e->outlineWidth) / texel,
                   y0 - o + static_cast<float>(e->outlineHeight) / texel, item.rotationDeg, c);
    glm::vec4 oc = item.outlineColour;
    // Makes the outline fade with its text: 0.8 under a text alpha of 0.5 gives 0.4.
    oc.a *= item.colour.a;
    overlay_.AddQuad(e->outline, false, c, {0, 0}, {1, 1}, oc);
  }
  RotatedCorners(item.centre, x0, y0, x0 + w, y0 + h, item.rotationDeg, c);
  overlay_.AddQuad(e->fill, false, c, {0, 0}, {1, 1}, item.colour);
}

void Renderer::Render(const FrameDesc& frame) {
  if (!window_) return;
  int dw = 0, dh = 0, ww = 0, wh = 0;
  window_->DrawableSize(dw, dh);
  window_->Size(ww, wh);
  texts_.BeginFrame();
  // Comes before the scene target is bound, because the meshes drawn there sample the finished
  // shadow map.
  if (ShadowMapOn(frame)) RenderShadowMap(frame);
  if (!BindSceneTarget(frame, dw, dh)) return;
  const glm::vec4& cc = frame.clearColour;
  glClearColor(cc.r, cc.g, cc.b, cc.a);
  // glClear() obeys the depth mask, so depth would stay uncleared if writes were still off.
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  const CameraDesc& cam = frame.camera;
  const glm::mat4 camToWorld = glm::translate(glm::mat4(1.0f), cam.position) * glm::mat4_cast(cam.rotation);
  // Uses the full drawable size even when the scene is drawn smaller, since it is stretched back
  // to that shape. The max() avoids dividing by a zero height.
  const float aspect = static_cast<float>(dw) / static_cast<float>(std::max(dh, 1));
  // Left-handed view space with depth from -1 to 1, the range GL clips to by default.
  const glm::mat4 proj = glm::perspectiveLH_NO(glm::radians(cam.fovDeg), aspect, cam.nearPlane, FarPlane(frame));
  const glm::mat4 viewProj = proj * glm::inverse(camToWorld);
  // The camera's right and up axes in world space, read when the sprite quads are built.
  camRight_ = cam.rotation * glm::vec3(1, 0, 0);
  camUp_ = cam.rotation * glm::vec3(0, 1, 0);

  // Colour blends normally, but alpha accumulates towards opaque so a framebuffer read back
  // (screenshots) never comes out see-through where text or particles were drawn.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // Closed meshes show only their outside, so a tinted box blends its front faces once, not
  // front and back. Planes are one-sided, seen from above.
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CCW);
  glEnable(GL_DEPTH_TEST);
  // The sky is placed at depth 1, equal to the cleared buffer; a strict less-than test would
  // reject it everywhere.
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_BLEND);
  DrawMeshes(frame, viewProj, false);
  DrawSky(frame, viewProj);  // after the opaque meshes: only the pixels they left are painted
  glEnable(GL_BLEND);
  // Transparent surfaces and sprites are still hidden by opaque ones, but write no depth, so they
  // cannot cut holes in what is blended after them.
  glDepthMask(GL_FALSE);
  DrawMeshes(frame, viewProj, true);

  glDisable(GL_CULL_FACE);  // the UI's y-down projection mirrors its quads' winding
  // Replaces the repeating sampler that DrawMeshes() left on unit 0, so opposite sprite edges do
  // not bleed into each other.
  glBindSampler(0, clampSampler_);
  spriteProgram_.Use();
  glUniform1i(spriteU_.tex, 0);
  // Must be the first to fill world_, because it empties the batch before adding to it.
  AddWorldSprites(frame);
  AddBlobShadows(frame);
  glUniformMatrix4fv(spriteU_.matrix, 1, GL_FALSE, glm::value_ptr(viewProj));
  world_.Draw(spriteU_.disc);
  // Has to come before the UI, which is then drawn at full resolution into target_.
  FinishSceneTarget();

  glDisable(GL_DEPTH_TEST);
  overlay_.Clear();
  // Drawable pixels per window unit: 2560 over 1280 gives 2.
  const float pixelScale = ww > 0 ? static_cast<float>(dw) / static_cast<float>(ww) : 1.0f;
  for (const UiDraw& item : frame.ui) AddUi(item, pixelScale);
  // Bottom and top are swapped so y runs down from the top left, and the units are window units,
  // so layouts do not depend on pixel density.
  const glm::mat4 ortho = glm::ortho(0.0f, static_cast<float>(ww), static_cast<float>(wh), 0.0f, -1.0f, 1.0f);
  glUniformMatrix4fv(spriteU_.matrix, 1, GL_FALSE, glm::value_ptr(ortho));
  overlay_.Draw(spriteU_.disc);

  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
  // An unbound unit goes back to each texture's own filter and wrap settings.
  glBindSampler(0, 0);
}

float Renderer::FarPlane(const FrameDesc& frame) {
  const CameraDesc& cam = frame.camera;
  const float clip = frame.quality.farClip;
  if (clip <= 0.0f || clip >= cam.farPlane) return cam.farPlane;
  // Keeps the far plane beyond the near one: a near plane of 0.3 with a clip of 0.1 gives 0.6.
  return std::max(clip, cam.nearPlane * 2.0f);
}

// Chooses where the 3D scene goes and records it in sceneScaled_ for FinishSceneTarget(). False
// means that not even a plain full-size target could be made, and Render() drops the frame.
bool Renderer::BindSceneTarget(const FrameDesc& frame, int width, int height) {
  const float scale = std::clamp(frame.quality.resolutionScale, 0.5f, 1.0f);
  // 1920x1080 at scale 0.75 becomes 1440x810. The lower bound of 1 keeps a tiny window from
  // rounding down to nothing.
  const int sw = std::max(1, static_cast<int>(static_cast<float>(width) * scale));
  const int sh = std::max(1, static_cast<int>(static_cast<float>(height) * scale));
  sceneScaled_ = sw < width || sh < height;
  if (!sceneScaled_) {
    if (!target_.Ensure(width, height, SceneSamples(frame)) && !target_.Ensure(width, height, 0)) return false;
    target_.BindForDrawing();
    return true;
  }
  // The full-size target then only takes the stretched scene and the UI, so it needs no samples
  // (and a stretch cannot write into a multisampled buffer).
  if (!target_.Ensure(width, height, 0)) return false;
  if (!sceneTarget_.Ensure(sw, sh, SceneSamples(frame)) && !sceneTarget_.Ensure(sw, sh, 0)) {
    // The scene now goes straight into the full-size target; left true, the flag would make
    // FinishSceneTarget() stretch a buffer nobody drew over it.
    sceneScaled_ = false;
    target_.BindForDrawing();
    return true;
  }
  sceneTarget_.BindForDrawing();
  return true;
}

void Renderer::FinishSceneTarget() {
  if (sceneScaled_) sceneTarget_.StretchInto(target_);
}

void Renderer::Present() {
  if (!window_ || target_.Width() == 0) return;
  target_.Resolve();
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // Both rectangles have the target's size, so pixels are copied one to one and nearest filtering
  // loses nothing.
  glBlitFramebuffer(0, 0, target_.Width(), target_.Height(), 0, 0, target_.Width(), target_.Height(),
                    GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  window_->SwapBuffers();
}

Status Renderer::ReadPixels(Image& out) {
  if (!window_ || target_.Width() == 0) return Status::Fail("renderer: nothing rendered yet");
  target_.Resolve();
  const int w = target_.Width(), h = target_.Height();
  out.width = w;
  out.height = h;
  // Widening before the multiplication keeps the byte count from overflowing int on large frames.
  out.rgba.resize(static_cast<size_t>(w) * h * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // GL rows run bottom-up; read each one into its top-down place.
  for (int y = 0; y < h; ++y)
    glReadPixels(0, h - 1 - y, w, 1, GL_RGBA, GL_UNSIGNED_BYTE, &out.rgba[static_cast<size_t>(y) * w * 4]);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // The clear colour's own alpha can leave pixels below 255, so each fourth byte is overwritten.
  for (size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
  return Status::Ok();
}

// Saving is tried only when reading succeeded, so the error reported is that of the first step
// that failed.
bool Renderer::SaveScreenshotPNG(const std::string& path, std::string* error) {
  Status st = ReadPixels(readback_);
  if (st) st = SavePNGRGB(path, readback_);
  if (!st && error) *error = st.message;
  return st.ok;
}

}  // namespace eng::render
