// FrameDesc: a plain-value description of one frame for the Renderer. The scene and UI models
// fill it each frame and the renderer draws exactly what it holds, so the renderer never sees
// objects, components or canvases. Keep one FrameDesc alive and call Clear() at the start of each
// frame: the vectors keep their capacity, so steady-state frames do not allocate.
//
// Conventions (left-handed, matching the scene): +X right, +Y up, +Z forward. The camera looks
// along its local +Z with local +Y up. Angles are in degrees. UI coordinates are window pixels
// with the origin at the top-left corner and +Y down.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <string>
#include <vector>

#include "engine/render/RenderQuality.h"

namespace eng::render {

struct CameraDesc {
  glm::vec3 position{0.0f, 1.0f, -10.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // identity looks along world +Z
  float fovDeg = 60.0f;                       // vertical field of view
  float nearPlane = 0.3f;
  float farPlane = 1000.0f;
};

struct LightDesc {
  glm::vec3 direction{0.3f, -1.0f, 0.5f};  // the way the light travels (sun's forward)
  glm::vec3 colour{1.0f, 0.96f, 0.88f};
  float intensity = 1.0f;
  glm::vec3 ambient{0.35f, 0.38f, 0.45f};
};

// How a surface answers the light: the stylised lighting model of a material record.
enum class Shading { Lambert, Wrap, Toon, Unlit };

struct MaterialDesc {
  Shading shading = Shading::Lambert;
  float wrap = 0.0f;         // Wrap: how far round the terminator the light reaches (0..1)
  int toonBands = 3;         // Toon: lit steps between dark and full
  float rimStrength = 0.12f; // rim light added at grazing view angles
  float rimPower = 3.0f;     // higher: a thinner rim
  float specular = 0.0f;     // a soft highlight (0: none)
};

// The background: a vertical gradient from the ground colour below the horizon, through the
// horizon colour, to the top colour overhead. Off: the flat clear colour.
struct SkyDesc {
  bool enabled = false;
  glm::vec3 top{0.30f, 0.55f, 0.90f};
  glm::vec3 horizon{0.75f, 0.88f, 0.98f};
  glm::vec3 ground{0.55f, 0.65f, 0.60f};
  float horizonSharpness = 3.0f;  // higher: the horizon band is thinner
};

// A soft dark disc on the ground under a shadow caster (the cheap shadow of low quality).
struct BlobShadowDraw {
  glm::vec3 position{0.0f};        // on the ground
  glm::vec3 normal{0.0f, 1.0f, 0.0f};
  float radius = 0.5f;
  float strength = 0.5f;           // darkness at the centre, 0..1
};

// Unit primitives: Box 1x1x1 centred; Sphere diameter 1; Capsule and Cylinder height 2,
// diameter 1 along Y; Plane 10x10 on XZ facing +Y. Model uses modelId from LoadModelOBJ.
enum class MeshKind { Box, Sphere, Capsule, Cylinder, Plane, Model };

struct MeshDraw {
  MeshKind kind = MeshKind::Box;
  int modelId = -1;
  glm::mat4 model{1.0f};  // local-to-world
  glm::vec4 colour{1.0f};  // alpha < 1 is drawn blended after the opaque meshes
  int textureId = -1;      // -1: plain colour
  MaterialDesc material;
  bool castsShadow = true;  // into the shadow map
};

// Camera-facing round particle.
struct ParticleDraw {
  glm::vec3 position{0.0f};
  float size = 0.1f;  // world units, diameter
  glm::vec4 colour{1.0f};
};

enum class UiKind { Rect, Text };
enum class TextAlign { Left, Centre, Right };

// A screen-space item, drawn in vector order after the 3D scene with alpha blending.
struct UiDraw {
  UiKind kind = UiKind::Rect;
  glm::vec2 centre{0.0f};    // window pixels
  glm::vec2 size{0.0f};      // window pixels; for Text the box the text is aligned in
  float rotationDeg = 0.0f;  // about the centre, counter-clockwise on screen (as the UI model)
  glm::vec4 colour{1.0f};
  int spriteId = -1;         // texture id; -1: plain colour
  float fillAmount = 1.0f;   // Rect: < 1 keeps only the left part (horizontal fill)
  // Text only. Assigning into a kept element reuses its buffer; short texts never allocate.
  std::string text;
  float fontPx = 24.0f;
  TextAlign align = TextAlign::Centre;
  glm::vec4 outlineColour{0.0f, 0.0f, 0.0f, 1.0f};
  float outlinePx = 0.0f;  // 0: no outline
  int fontId = 0;          // Renderer::LoadFont id; 0: the default font
  // Rect with a sprite: the sliced borders (left, top, right, bottom, in sprite texels) and
  // window pixels per texel; all zero: the sprite stretches whole.
  glm::vec4 border{0.0f};
  float borderScale = 1.0f;
  // Text: a drop shadow of the glyphs (with their outline) offset in window pixels, +y down;
  // alpha 0: none.
  glm::vec4 shadowColour{0.0f};
  glm::vec2 shadowOffset{0.0f};
};

// A world-space text label that always faces the camera.
struct Text3DDraw {
  glm::vec3 position{0.0f};  // centre of the label
  std::string text;
  float height = 0.5f;  // world units of one text line
  glm::vec4 colour{1.0f};
};

struct FrameDesc {
  CameraDesc camera;
  glm::vec4 clearColour{0.53f, 0.78f, 0.95f, 1.0f};
  LightDesc light;
  // Linear fog towards the clear colour; off when fogEnd <= fogStart.
  float fogStart = 0.0f;
  float fogEnd = 0.0f;
  // Set by the quality system every frame; the defaults are the full look.
  RenderQuality quality;
  SkyDesc sky;
  // The shadow map covers this far in front of the camera (world units).
  float shadowDistance = 40.0f;
  float shadowStrength = 0.55f;  // how much of the direct light a shadow takes away

  std::vector<MeshDraw> meshes;
  std::vector<ParticleDraw> particles;
  std::vector<UiDraw> ui;
  std::vector<Text3DDraw> texts3d;
  std::vector<BlobShadowDraw> blobShadows;  // drawn only when quality.shadows is Blob

  // Empties the draw lists, keeping their memory for the next frame.
  void Clear() {
    meshes.clear();
    particles.clear();
    ui.clear();
    texts3d.clear();
    blobShadows.clear();
  }
};

}  // namespace eng::render
