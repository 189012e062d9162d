// Shaders: the GLSL bodies of the renderer's programs. "Mesh" lights opaque and tinted geometry
// with one directional light in the material's shading model, a hemisphere-tinted ambient, a
// rim light and the shadow map; "Shadow" writes the light's depth; "Sky" paints the gradient;
// "Sprite" draws pre-transformed coloured quads: UI, camera-facing particles and text labels.
#pragma once

namespace eng::render::shaders {

inline constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColour;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMat;
uniform mat4 uLightViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColour;
out vec4 vLightPos;
void main() {
  vec4 w = uModel * vec4(aPos, 1.0);
  vWorld = w.xyz;
  vNormal = uNormalMat * aNormal;
  vUv = aUv;
  vColour = aColour;
  vLightPos = uLightViewProj * w;
  gl_Position = uViewProj * w;
}
)";

// Shading models: 0 Lambert, 1 wrap (light reaches round the terminator), 2 toon (stepped),
// 3 unlit. The shadow map is sampled with four comparison taps for a soft edge.
inline constexpr const char* kMeshFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColour;
in vec4 vLightPos;
uniform vec4 uColour;
uniform sampler2D uTex;
uniform highp sampler2DShadow uShadowMap;
uniform int uShadowOn;
uniform float uShadowStrength;
uniform float uShadowTexel;
uniform vec3 uToLight;      // unit vector towards the light
uniform vec3 uLightColour;  // colour * intensity
uniform vec3 uAmbient;
uniform vec3 uCamPos;
uniform vec3 uFogColour;
uniform vec2 uFog;          // start, end; off when end <= start
uniform int uShading;
uniform vec4 uMaterial;     // wrap, toon bands, rim strength, rim power
uniform float uSpecular;
out vec4 fragColour;

float Lit(vec3 n) {
  float d = dot(n, uToLight);
  if (uShading == 1) return max((d + uMaterial.x) / (1.0 + uMaterial.x), 0.0);
  if (uShading == 2) {
    float bands = max(uMaterial.y, 1.0);
    float l = max((d + 0.25) / 1.25, 0.0);
    return min(floor(l * bands + 0.5) / bands, 1.0);
  }
  return max(d, 0.0);
}

float Shadow(vec3 n) {
  if (uShadowOn == 0) return 1.0;
  vec3 p = vLightPos.xyz / vLightPos.w * 0.5 + 0.5;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  // Surfaces turned from the light need a larger bias against acne.
  float bias = uShadowTexel * (0.5 + 1.5 * (1.0 - clamp(dot(n, uToLight), 0.0, 1.0)));
  float r = uShadowTexel * 0.75;
  float lit = texture(uShadowMap, vec3(p.xy + vec2(-r, -r), p.z - bias))
            + texture(uShadowMap, vec3(p.xy + vec2(r, -r), p.z - bias))
            + texture(uShadowMap, vec3(p.xy + vec2(-r, r), p.z - bias))
            + texture(uShadowMap, vec3(p.xy + vec2(r, r), p.z - bias));
  return 1.0 - uShadowStrength * (1.0 - lit * 0.25);
}

void main() {
  vec3 n = normalize(vNormal);
  vec4 base = uColour * vColour * texture(uTex, vUv);
  vec3 c;
  if (uShading == 3) {
    c = base.rgb;
  } else {
    float light = Lit(n) * Shadow(n);
    vec3 toEye = normalize(uCamPos - vWorld);
    float rim = pow(1.0 - max(dot(n, toEye), 0.0), uMaterial.w) * uMaterial.z;
    // Sky-facing surfaces catch a little more ambient than those facing the ground.
    vec3 ambient = uAmbient * (0.85 + 0.15 * n.y);
    c = base.rgb * (ambient + uLightColour * light) + rim * (uLightColour + uAmbient) * max(light, 0.35);
    if (uSpecular > 0.0) {
      vec3 h = normalize(uToLight + toEye);
      c += uLightColour * uSpecular * pow(max(dot(n, h), 0.0), 32.0) * light;
    }
  }
  if (uFog.y > uFog.x) {
    float f = clamp((distance(uCamPos, vWorld) - uFog.x) / (uFog.y - uFog.x), 0.0, 1.0);
    c = mix(c, uFogColour, f);
  }
  fragColour = vec4(c, base.a);
}
)";

// Depth only, from the light: the shadow map.
inline constexpr const char* kShadowVertex = R"(
layout(location = 0) in vec3 aPos;
uniform mat4 uModel;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * uModel * vec4(aPos, 1.0); }
)";

inline constexpr const char* kShadowFragment = R"(
out vec4 fragColour;
void main() { fragColour = vec4(1.0); }
)";

// The sky: one full-screen triangle at the far plane, behind everything, coloured by the view ray's height.
inline constexpr const char* kSkyVertex = R"(
uniform mat4 uInvViewProj;
out vec3 vRay;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vec4 far = uInvViewProj * vec4(p, 1.0, 1.0);
  vec4 near = uInvViewProj * vec4(p, -1.0, 1.0);
  vRay = far.xyz / far.w - near.xyz / near.w;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

inline constexpr const char* kSkyFragment = R"(
in vec3 vRay;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform float uSharpness;
out vec4 fragColour;
void main() {
  float y = normalize(vRay).y;
  vec3 c = y >= 0.0 ? mix(uHorizon, uTop, pow(clamp(y, 0.0, 1.0), 1.0 / uSharpness))
                    : mix(uHorizon, uGround, clamp(-y * uSharpness * 2.0, 0.0, 1.0));
  fragColour = vec4(c, 1.0);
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
