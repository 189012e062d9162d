// Shaders: the GLSL bodies of the renderer's two programs. "Mesh" lights opaque and tinted
// geometry with one directional light (Lambert), a hemisphere-tinted ambient and a faint rim;
// "Sprite" draws pre-transformed coloured quads: UI, camera-facing particles and text labels.
#pragma once

namespace eng::render::shaders {

inline constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMat;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
void main() {
  vec4 w = uModel * vec4(aPos, 1.0);
  vWorld = w.xyz;
  vNormal = uNormalMat * aNormal;
  vUv = aUv;
  gl_Position = uViewProj * w;
}
)";

inline constexpr const char* kMeshFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
uniform vec4 uColour;
uniform sampler2D uTex;
uniform vec3 uToLight;      // unit vector towards the light
uniform vec3 uLightColour;  // colour * intensity
uniform vec3 uAmbient;
uniform vec3 uCamPos;
uniform vec3 uFogColour;
uniform vec2 uFog;          // start, end; off when end <= start
out vec4 fragColour;
void main() {
  vec3 n = normalize(vNormal);
  vec4 base = uColour * texture(uTex, vUv);
  float lambert = max(dot(n, uToLight), 0.0);
  vec3 toEye = normalize(uCamPos - vWorld);
  float rim = pow(1.0 - max(dot(n, toEye), 0.0), 3.0);
  // Sky-facing surfaces catch a little more ambient than those facing the ground.
  vec3 ambient = uAmbient * (0.85 + 0.15 * n.y);
  vec3 c = base.rgb * (ambient + uLightColour * lambert) + rim * 0.12 * (uLightColour + uAmbient);
  if (uFog.y > uFog.x) {
    float f = clamp((distance(uCamPos, vWorld) - uFog.x) / (uFog.y - uFog.x), 0.0, 1.0);
    c = mix(c, uFogColour, f);
  }
  fragColour = vec4(c, base.a);
}
)";

inline constexpr const char* kSpriteVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColour;
uniform mat4 uMatrix;
out vec2 vUv;
out vec4 vColour;
void main() {
  vUv = aUv;
  vColour = aColour;
  gl_Position = uMatrix * vec4(aPos, 1.0);
}
)";

inline constexpr const char* kSpriteFragment = R"(
in vec2 vUv;
in vec4 vColour;
uniform sampler2D uTex;
uniform int uDisc;  // 1: soft round particle instead of the texture
out vec4 fragColour;
void main() {
  vec4 c = vColour;
  if (uDisc == 1) {
    float d = length(vUv * 2.0 - 1.0);
    c.a *= 1.0 - smoothstep(0.55, 1.0, d);
  } else {
    c *= texture(uTex, vUv);
  }
  if (c.a <= 0.0) discard;
  fragColour = c;
}
)";

}  // namespace eng::render::shaders
