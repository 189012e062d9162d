// render_demo: a look at the renderer on its own. It draws a small lit level (floor, platforms,
// a capsule figure, a ball, sparkles, a reward label) under a UI overlay.
//   render_demo [--offscreen] [--screenshot FILE] [--frames N] [--size WxH]
// With --screenshot it renders a few frames, writes the PNG and exits.
#include "engine/render/FrameDesc.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace eng::render;

namespace {

// The factors multiply right to left: a vertex is scaled first, then rotated, then moved, so the
// scale follows the mesh's own axes. The angles are degrees about x, y and z.
glm::mat4 Trs(glm::vec3 p, glm::vec3 eulerDeg, glm::vec3 s) {
  glm::mat4 m = glm::translate(glm::mat4(1.0f), p);
  m *= glm::mat4_cast(glm::quat(glm::radians(eulerDeg)));
  return glm::scale(m, s);
}

void AddMesh(FrameDesc& f, MeshKind kind, glm::mat4 model, glm::vec4 colour) {
  MeshDraw& d = f.meshes.emplace_back();
  d.kind = kind;
  d.model = model;
  d.colour = colour;
}

// The reference points into f.ui, and growing that list may move its elements, so a caller has to
// finish with one element before adding the next, as BuildFrame does.
UiDraw& AddUi(FrameDesc& f, UiKind kind, glm::vec2 centre, glm::vec2 size, glm::vec4 colour) {
  UiDraw& u = f.ui.emplace_back();
  u.kind = kind;
  u.centre = centre;
  u.size = size;
  u.colour = colour;
  return u;
}

// A figure mid-flip: torso, head and limbs as capsules leaning by `lean` degrees.
void AddFigure(FrameDesc& f, glm::vec3 hip, float lean) {
  const glm::vec4 shirt{0.95f, 0.45f, 0.25f, 1}, skin{1.0f, 0.82f, 0.66f, 1}, pants{0.25f, 0.35f, 0.6f, 1};
  // The lean turns the body about the hip before moving it there, so the offsets of the parts are
  // measured from the hip. At a lean of 90 the head's (0, 1.2, 0) becomes (-1.2, 0, 0) from the
  // hip.
  const glm::mat4 body = glm::rotate(glm::translate(glm::mat4(1.0f), hip), glm::radians(lean), {0, 0, 1});
  auto part = [&](MeshKind k, glm::vec3 p, float rollDeg, glm::vec3 s, glm::vec4 c) {
    AddMesh(f, k, body * Trs(p, {0, 0, rollDeg}, s), c);
  };
  part(MeshKind::Capsule, {0, 0.55f, 0}, 0, {0.45f, 0.4f, 0.3f}, shirt);
  part(MeshKind::Sphere, {0, 1.2f, 0}, 0, {0.42f, 0.42f, 0.42f}, skin);
  part(MeshKind::Capsule, {-0.38f, 0.7f, 0}, -35, {0.15f, 0.32f, 0.15f}, shirt);
  part(MeshKind::Capsule, {0.38f, 0.7f, 0}, 35, {0.15f, 0.32f, 0.15f}, shirt);
  part(MeshKind::Capsule, {-0.14f, -0.3f, 0}, -8, {0.18f, 0.42f, 0.18f}, pants);
  part(MeshKind::Capsule, {0.14f, -0.3f, 0}, 8, {0.18f, 0.42f, 0.18f}, pants);
}

void BuildFrame(FrameDesc& f, float t, int width, int height) {
  // main passes the same FrameDesc each time round its loop and the calls below append to it, so
  // the last frame's draws have to go first.
  f.Clear();
  f.clearColour = {0.55f, 0.80f, 0.96f, 1};
  f.camera.position = {0.0f, 4.2f, -6.5f};
  f.camera.rotation = glm::quat(glm::radians(glm::vec3(20.0f, 0.0f, 0.0f)));
  f.camera.fovDeg = 60;
  f.light.direction = {-0.4f, -1.0f, 0.55f};
  f.light.colour = {1.0f, 0.92f, 0.78f};
  f.light.intensity = 0.85f;
  f.light.ambient = {0.38f, 0.42f, 0.52f};
  f.fogStart = 18;
  f.fogEnd = 60;

  AddMesh(f, MeshKind::Plane, Trs({0, 0, 30}, {0, 0, 0}, {12, 1, 12}), {0.52f, 0.76f, 0.42f, 1});
  AddMesh(f, MeshKind::Box, Trs({0, 0.5f, 0.5f}, {0, 0, 0}, {2.6f, 1, 2.6f}), {0.9f, 0.86f, 0.8f, 1});
  AddMesh(f, MeshKind::Box, Trs({-2.2f, 1.0f, 6}, {0, 20, 0}, {2, 2, 2}), {0.55f, 0.68f, 0.95f, 1});
  AddMesh(f, MeshKind::Box, Trs({2.4f, 0.75f, 9}, {0, -15, 0}, {2.5f, 1.5f, 2.5f}), {0.98f, 0.75f, 0.35f, 1});
  AddMesh(f, MeshKind::Cylinder, Trs({0.9f, 0.15f, 13}, {0, 0, 0}, {3, 0.15f, 3}), {0.93f, 0.35f, 0.4f, 1});
  AddMesh(f, MeshKind::Cylinder, Trs({0.9f, 0.3f, 13}, {0, 0, 0}, {1.8f, 0.15f, 1.8f}), {0.98f, 0.97f, 0.95f, 1});
  AddMesh(f, MeshKind::Sphere, Trs({-1.3f, 1.35f, 1.2f}, {0, 0, 0}, {0.7f, 0.7f, 0.7f}), {0.35f, 0.8f, 0.9f, 1});
  // The lean gains 40 degrees a second, a full turn in 9 s. At t = 0.5, the time used for
  // screenshots, it is -5 degrees and the hip's height is about 3.07.
  AddFigure(f, {-0.6f, 2.9f + 0.2f * std::sin(t * 2.0f), 3.0f}, -25.0f + 40.0f * t);

  for (int i = 0; i < 28; ++i) {
    // Each step turns about 137.5 degrees while the radius grows from 0.4 to 2.02, which spreads
    // the sparkles over a disc instead of lining them up along spokes.
    const float a = static_cast<float>(i) * 2.39996f;
    const float r = 0.4f + 0.06f * static_cast<float>(i);
    // fmod sends a sparkle back to the bottom after 1.5 units, and the 0.13 offset staggers them:
    // at t = 0.5 sparkle 0 is at 0.4 and sparkle 10 at 1.7 - 1.5 = 0.2. The alpha below falls from
    // 0.9 towards 0.15 over the climb, so it stays above zero.
    const float rise = std::fmod(t * 0.8f + static_cast<float>(i) * 0.13f, 1.5f);
    ParticleDraw& p = f.particles.emplace_back();
    p.position = {0.9f + r * std::cos(a), 0.6f + rise, 13.0f + r * std::sin(a)};
    p.size = 0.22f;
    p.colour = {1.0f, 0.85f, 0.3f, 0.9f - 0.5f * rise};
  }
  Text3DDraw& label = f.texts3d.emplace_back();
  label.position = {0.9f, 2.4f, 13};
  label.text = "+50";
  label.height = 0.9f;
  label.colour = {1.0f, 0.95f, 0.4f, 1};

  const float w = static_cast<float>(width), h = static_cast<float>(height);
  AddUi(f, UiKind::Rect, {w * 0.5f, 60}, {w, 120}, {0.1f, 0.2f, 0.35f, 0.35f});
  UiDraw& title = AddUi(f, UiKind::Text, {w * 0.5f, 48}, {w, 60}, {1, 1, 1, 1});
  title.text = "Somersault";
  title.fontPx = 46;
  title.outlinePx = 3;
  title.outlineColour = {0.12f, 0.2f, 0.4f, 1};
  UiDraw& level = AddUi(f, UiKind::Text, {w * 0.5f, 98}, {w - 40, 30}, {1.0f, 0.9f, 0.45f, 1});
  level.text = "LEVEL 1";
  level.fontPx = 24;
  // The track is 8 pixels wider and higher than the bar drawn on the same centre, which leaves a
  // rim of 4 pixels all round.
  AddUi(f, UiKind::Rect, {w * 0.5f, h - 70}, {w * 0.7f, 26}, {0.1f, 0.15f, 0.25f, 0.55f});
  UiDraw& bar = AddUi(f, UiKind::Rect, {w * 0.5f, h - 70}, {w * 0.7f - 8, 18}, {0.35f, 0.9f, 0.45f, 1});
  bar.fillAmount = 0.5f;
  UiDraw& badge = AddUi(f, UiKind::Rect, {w - 48, 170}, {54, 54}, {1.0f, 0.55f, 0.3f, 0.95f});
  badge.rotationDeg = 45;
  UiDraw& coins = AddUi(f, UiKind::Text, {w - 48, 170}, {54, 54}, {1, 1, 1, 1});
  coins.text = "3";
  coins.fontPx = 26;
}

}  // namespace

int main(int argc, char** argv) {
  bool offscreen = false;
  std::string screenshot;
  int frames = 5, width = Window::kDefaultWidth, height = Window::kDefaultHeight;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--offscreen")) {
      offscreen = true;
    } else if (!std::strcmp(argv[i], "--screenshot") && i + 1 < argc) {
      screenshot = argv[++i];
    } else if (!std::strcmp(argv[i], "--frames") && i + 1 < argc) {
      // atoi gives 0 for text that is not a number, and max lifts that to one frame.
      frames = std::max(1, std::atoi(argv[++i]));
    } else if (!std::strcmp(argv[i], "--size") && i + 1 < argc &&
               std::sscanf(argv[++i], "%dx%d", &width, &height) == 2) {
    } else {
      // A flag at the end with its value missing also lands here, because its i + 1 < argc test
      // fails.
      std::fprintf(stderr, "usage: %s [--offscreen] [--screenshot FILE] [--frames N] [--size WxH]\n", argv[0]);
      return 2;
    }
  }
  Window window;
  if (Status st = window.Open(width, height, offscreen); !st) {
    std::fprintf(stderr, "render_demo: %s\n", st.message.c_str());
    return 1;
  }
  // Declared after the window, so it is destroyed before it on every return and the window
  // outlives the renderer that was set up on it.
  Renderer renderer;
  if (Status st = renderer.Init(window); !st) {
    std::fprintf(stderr, "render_demo: %s\n", st.message.c_str());
    return 1;
  }
  std::printf("render_demo: %s%s\n", renderer.GlVersion().c_str(), window.IsOffscreen() ? ", offscreen" : "");

  FrameDesc frame;
  std::vector<WindowEvent> events;
  bool running = true;
  for (int n = 0; running; ++n) {
    events.clear();
    window.PollEvents(events);
    for (const WindowEvent& e : events)
      if (e.type == WindowEventType::Quit || (e.type == WindowEventType::KeyDown && e.key == "escape"))
        running = false;
    int ww = 0, wh = 0;
    window.Size(ww, wh);
    // Animation time comes from the frame number, not a clock, so frame n always shows n / 60 s.
    // For a screenshot the time is fixed at 0.5 s, so --frames changes how many frames are drawn
    // first but not the pose in the picture.
    BuildFrame(frame, screenshot.empty() ? static_cast<float>(n) / 60.0f : 0.5f, ww, wh);
    renderer.Render(frame);
    renderer.Present();
    if (!screenshot.empty() && n + 1 >= frames) {
      std::string error;
      if (!renderer.SaveScreenshotPNG(screenshot, &error)) {
        std::fprintf(stderr, "render_demo: %s\n", error.c_str());
        return 1;
      }
      std::printf("render_demo: wrote %s\n", screenshot.c_str());
      running = false;
    }
    // Nobody can close an offscreen window, so the frame count ends that run. A visible window
    // without --screenshot ignores --frames and runs until Quit or escape.
    if (window.IsOffscreen() && screenshot.empty() && n + 1 >= frames) running = false;
  }
  return 0;
}
