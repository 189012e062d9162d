// FrameBuilder: turns the world into the renderer's plain frame description once per frame.
// It takes the view of the main camera (pose, field of view, clip planes, background colour),
// the first active Light, every active MeshRenderer and every active TextMesh. Modules the view
// does not know about (particles, UI) add their items through extraBuilders, which run after
// the scene items, in the order they were added.
//
// Every list of the frame starts empty, and steady frames do not allocate: the same FrameDesc is
// reused (the lists keep their capacity) and the heap buffers of last frame's long texts are
// kept in a pool. A hook adds a UI item or a label with AddUi() / AddText3D(), which hand back a
// default item whose text reuses a pooled buffer; pushing items directly works too, but a long
// text pushed that way allocates every frame. Particles are pushed directly.
//
// The frame's quality is the render part of the engine's current quality level (QualitySystem).
//
// Textures and OBJ models are loaded on first use through the renderer given to the builder
// and remembered by asset path (a failed load is logged once and drawn plain or skipped).
// Without a renderer (tests, headless) texture ids stay -1 and models are not drawn.
#pragma once
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/FrameDesc.h"

namespace eng::render {
class Renderer;
}

namespace eng {

class MeshRenderer;
struct SkySettings;

class FrameBuilder {
public:
    using Hook = std::function<void(render::FrameDesc&)>;

    render::Renderer* renderer = nullptr;  // loads textures and models; may stay null
    std::vector<Hook> extraBuilders;
    // Window pixels per screen pixel (1 unless the drawable is larger than the window, as on
    // high-density displays). UI items are in window pixels, screen points in drawable pixels.
    float windowPixelsPerScreenPixel = 1;
    // Where a ray straight down from a point meets the ground (anything not on the caster's own
    // layer): the blob shadows' footing. Unset: no blob shadows.
    std::function<bool(const Vec3& from, int casterLayer, Vec3& point, Vec3& normal)> groundProbe;

    // Fills `frame` from the current engine's world.
    void Build(Engine& engine, render::FrameDesc& frame);

    // For hooks: the next UI item or 3D label of the frame being built, reset to its defaults.
    render::UiDraw& AddUi(render::FrameDesc& frame);
    render::Text3DDraw& AddText3D(render::FrameDesc& frame);
    // A screen point (pixels, origin bottom-left) as a UI position (window pixels, origin top-left).
    glm::vec2 ScreenToUi(const Engine& engine, Vec2 screen) const;

    // Texture or model id for an asset path (-1 when it does not load or there is no renderer).
    int TextureId(Engine& engine, const std::string& path);
    int ModelId(Engine& engine, const std::string& path);
    // Font id for a font file's path (an asset path or an absolute one); 0, the default font,
    // when it does not open or there is no renderer.
    int FontId(Engine& engine, const std::string& path);
    // Drops the remembered ids (the renderer that issued them is gone).
    void ForgetAssets();

private:
    void ApplySky(const SkySettings* sky, render::FrameDesc& frame);
    void AddBlobShadow(const MeshRenderer& r, render::FrameDesc& frame);
    // The render part of the engine's quality level in force.
    void CopyQuality(Engine& engine, render::FrameDesc& frame);
    int LoadCached(Engine& engine, std::unordered_map<std::string, int>& cache, const std::string& path, bool model);

    std::vector<uint32_t> plainMeshes;    // this frame's meshes that name no material
    std::vector<std::string> uiTexts;     // spare text buffers, see AddUi
    std::vector<std::string> labelTexts;  // spare text buffers, see AddText3D
    std::unordered_map<std::string, int> textures;
    std::unordered_map<std::string, int> models;
    std::unordered_map<std::string, int> fonts;
};

}  // namespace eng
