/*
 * Collects the world's meshes, labels, camera, light and sky into a reused frame description.
 * Build first empties the lists and recovers their text buffers, then sorts the components by type
 * in one pass, resolving asset ids through the caches as it goes. Camera, light and sky are only
 * remembered during the pass and written afterwards, because the sky overrides part of what the
 * camera sets and needs the finished list of meshes without a material. Quality follows, and the
 * hooks run last on the filled frame.
 */
#include "engine/view/FrameBuilder.h"

#include <algorithm>
#include <utility>

#include "engine/quality/QualitySystem.h"
#include "engine/render/Renderer.h"
#include "engine/view/Camera.h"
#include "engine/view/Light.h"
#include "engine/view/MeshRenderer.h"
#include "engine/view/Sky.h"
#include "engine/view/TextMesh.h"

namespace eng {
namespace {

glm::vec3 Rgb(const Color& c) { return {c.r, c.g, c.b}; }

render::MeshKind ToRender(MeshKind kind) {
    switch (kind) {
        case MeshKind::Box: return render::MeshKind::Box;
        case MeshKind::Sphere: return render::MeshKind::Sphere;
        case MeshKind::Capsule: return render::MeshKind::Capsule;
        case MeshKind::Cylinder: return render::MeshKind::Cylinder;
        case MeshKind::Plane: return render::MeshKind::Plane;
        case MeshKind::Model: return render::MeshKind::Model;
    }
    // Reached only when the value matches no enumerator, for example after a cast from a bad
    // number.
    return render::MeshKind::Box;
}

// The heap buffers of last frame's texts go back to a pool (in reverse, so item i gets its own
// buffer back next frame) before the list is emptied, and new items take them again.
template <class T>
void Harvest(std::vector<T>& list, std::vector<std::string>& pool) {
    // An empty string's capacity is the room inside the string object itself. A text no larger
    // than that owns no heap buffer, so pooling it would save nothing.
    const size_t inline_ = std::string().capacity();
    for (size_t i = list.size(); i-- > 0;)
        if (list[i].text.capacity() > inline_) pool.push_back(std::move(list[i].text));
    list.clear();
}

template <class T>
T& Fresh(std::vector<T>& list, std::vector<std::string>& pool) {
    T& item = list.emplace_back();
    if (!pool.empty()) {
        item.text = std::move(pool.back());
        // The pooled string still holds old characters; clearing drops them while the buffer stays
        // for the next assignment.
        item.text.clear();
        pool.pop_back();
    }
    return item;
}

}  // namespace

render::UiDraw& FrameBuilder::AddUi(render::FrameDesc& frame) { return Fresh(frame.ui, uiTexts); }
render::Text3DDraw& FrameBuilder::AddText3D(render::FrameDesc& frame) { return Fresh(frame.texts3d, labelTexts); }

glm::vec2 FrameBuilder::ScreenToUi(const Engine& engine, Vec2 screen) const {
    const float k = windowPixelsPerScreenPixel;
    // y is flipped about the screen height before scaling: with a height of 800 and k of 0.5, the
    // point (100, 200) becomes (50, 300).
    return {screen.x * k, (static_cast<float>(engine.app.screenHeight) - screen.y) * k};
}

void FrameBuilder::Build(Engine& engine, render::FrameDesc& frame) {
    frame.meshes.clear();
    frame.particles.clear();
    frame.blobShadows.clear();
    Harvest(frame.ui, uiTexts);
    Harvest(frame.texts3d, labelTexts);

    const TypeInfo& cameraType = TypeOf<Camera>();
    const TypeInfo& lightType = TypeOf<Light>();
    const TypeInfo& meshType = TypeOf<MeshRenderer>();
    const TypeInfo& textType = TypeOf<TextMesh>();
    const TypeInfo& skyType = TypeOf<Sky>();
    const Sky* sky = nullptr;
    // These are indices into frame.meshes, so they must be emptied whenever that list is, or
    // ApplySky would write to the wrong meshes.
    plainMeshes.clear();
    const Camera* main = nullptr;
    bool mainTagged = false;
    const Light* light = nullptr;

    // One pass over the world; the exact-type checks walk only the short base chains.
    for (Component* c : engine.world.AllComponents()) {
        const TypeInfo& type = c->GetTypeInfo();
        if (type.IsA(meshType)) {
            auto* r = static_cast<MeshRenderer*>(c);
            if (!r->IsActiveAndEnabled()) continue;
            render::MeshDraw& d = frame.meshes.emplace_back();
            d.kind = ToRender(r->mesh);
            d.model = r->transform().LocalToWorldMatrix();
            d.colour = r->color.ToVec4();
            d.castsShadow = r->castShadows;
            if (!r->texture.empty()) d.textureId = TextureId(engine, r->texture);
            if (r->blobShadow > 0) AddBlobShadow(*r, frame);
            if (r->mesh == MeshKind::Model) {
                d.modelId = r->model.empty() ? -1 : ModelId(engine, r->model);
                // The entry was appended before its model id was known, so a model without an id
                // is taken off again. Leaving here also keeps its index out of plainMeshes, where
                // it would point at the next mesh or past the end.
                if (d.modelId < 0) {
                    frame.meshes.pop_back();
                    continue;
                }
            }
            if (const Material* m = r->material.Get()) {
                d.material = m->Desc();
                // The renderer's own texture takes precedence; the material's is looked up only
                // when the renderer names none.
                if (r->texture.empty() && !m->texture.empty()) d.textureId = TextureId(engine, m->texture);
            } else {
                // An index stays valid when the list reallocates as more meshes are added; a
                // pointer would not.
                plainMeshes.push_back(static_cast<uint32_t>(frame.meshes.size() - 1));
            }
        } else if (type.IsA(textType)) {
            auto* t = static_cast<TextMesh*>(c);
            if (!t->IsActiveAndEnabled() || t->text.empty()) continue;
            render::Text3DDraw& d = AddText3D(frame);
            d.position = t->transform().GetPosition();
            d.text = t->text;  // kept buffer: no allocation once it is long enough
            d.height = t->WorldHeight();
            d.colour = t->color.ToVec4();
        } else if (type.IsA(cameraType)) {
            auto* cam = static_cast<Camera*>(c);
            // The same choice as Camera::Main, made within this pass: the first usable camera is
            // held until a tagged one replaces it, and once a tagged one is found later cameras
            // are ignored.
            if (mainTagged || !cam->IsActiveAndEnabled() || cam->IsDestroyRequested()) continue;
            bool tagged = cam->gameObject->CompareTag("MainCamera");
            if (!main || tagged) {
                main = cam;
                mainTagged = tagged;
            }
        } else if (!sky && type.IsA(skyType)) {
            auto* s = static_cast<Sky*>(c);
            if (s->IsActiveAndEnabled() && s->settings) sky = s;
        } else if (!light && type.IsA(lightType)) {
            auto* l = static_cast<Light*>(c);
            if (l->IsActiveAndEnabled()) light = l;
        }
    }

    if (main) {
        frame.camera.position = main->transform().GetPosition();
        frame.camera.rotation = main->transform().GetRotation();
        frame.camera.fovDeg = main->fieldOfView;
        frame.camera.nearPlane = main->nearClipPlane;
        frame.camera.farPlane = main->farClipPlane;
        frame.clearColour = main->backgroundColor.ToVec4();
    } else {
        // The frame is reused, so without this reset the view of a camera that has since gone
        // would remain in it.
        frame.camera = render::CameraDesc{};
        frame.clearColour = render::FrameDesc{}.clearColour;
    }
    if (light) {
        frame.light.direction = light->transform().Forward();
        frame.light.colour = Rgb(light->color);
        frame.light.intensity = light->intensity;
        frame.light.ambient = Rgb(light->ambientColor);
    } else {
        frame.light = render::LightDesc{};
    }

    // Must follow the camera block, whose clear colour it replaces with the horizon colour, and
    // the world pass, which completes plainMeshes.
    ApplySky(sky ? sky->settings.Get() : nullptr, frame);
    CopyQuality(engine, frame);

    for (Hook& hook : extraBuilders)
        if (hook) hook(frame);
}

void FrameBuilder::ApplySky(const SkySettings* s, render::FrameDesc& frame) {
    if (!s) {
        frame.sky.enabled = false;
        // Clears the fog range that an earlier frame's sky may have left behind.
        frame.fogStart = frame.fogEnd = 0;
        return;
    }
    frame.sky.enabled = true;
    frame.sky.top = Rgb(s->topColor);
    frame.sky.horizon = Rgb(s->horizonColor);
    frame.sky.ground = Rgb(s->groundColor);
    frame.sky.horizonSharpness = s->horizonSharpness;
    frame.clearColour = s->horizonColor.ToVec4();
    frame.fogStart = s->fogStart;
    frame.fogEnd = s->fogEnd;
    frame.shadowDistance = s->shadowDistance;
    frame.shadowStrength = s->shadowStrength;
    if (const Material* m = s->defaultMaterial.Get()) {
        // The description is built once and copied to each mesh that has no material; meshes with
        // their own keep it.
        const render::MaterialDesc desc = m->Desc();
        for (uint32_t i : plainMeshes) frame.meshes[i].material = desc;
    }
}

// The disc lies where a ray straight down from the caster meets the ground, wider and fainter
// the higher the caster flies, so the player reads where the body will come down.
void FrameBuilder::AddBlobShadow(const MeshRenderer& r, render::FrameDesc& frame) {
    if (!groundProbe) return;
    const Vec3 from = r.transform().GetPosition();
    Vec3 point, normal;
    if (!groundProbe(from, r.gameObject->layer, point, normal)) return;
    // Ground reported above the caster counts as height 0, so the disc never shrinks below its
    // base radius.
    const float height = std::max(from.y - point.y, 0.0f);
    render::BlobShadowDraw& b = frame.blobShadows.emplace_back();
    b.position = point;
    b.normal = normal;
    b.radius = r.blobShadow * (1.0f + 0.12f * height);
    // At height 5 a base radius of 0.5 becomes 0.8 and the strength is 0.35. From height 9 upwards
    // the lower clamp holds the strength at 0.15, so the disc stays visible however high the
    // caster is.
    b.strength = 0.6f * std::clamp(1.0f - height / 12.0f, 0.25f, 1.0f);
}

void FrameBuilder::CopyQuality(Engine& engine, render::FrameDesc& frame) {
    // An engine without the quality system draws the full look.
    const QualitySystem* quality = engine.GetSystem<QualitySystem>();
    frame.quality = quality ? quality->Render() : render::RenderQuality{};
}

int FrameBuilder::TextureId(Engine& engine, const std::string& path) { return LoadCached(engine, textures, path, false); }
int FrameBuilder::ModelId(Engine& engine, const std::string& path) { return LoadCached(engine, models, path, true); }

int FrameBuilder::FontId(Engine& engine, const std::string& path) {
    // Returns before touching the cache, so a font asked for without a renderer can still load
    // once one is set.
    if (!renderer) return 0;
    if (auto it = fonts.find(path); it != fonts.end()) return it->second;
    int id = renderer->LoadFont(engine.assets.FullPath(path));
    if (id == 0) Log::Warning("font '" + path + "' does not open; the default font stands in");
    // Failures are stored too, as 0, so a font that does not open is tried and reported once
    // rather than every time it is asked for.
    fonts.emplace(path, id);
    return id;
}

// Call this before using another renderer, as cached ids would otherwise be handed to it. It also
// lets paths that failed earlier be tried again, since failures are cached like successes.
void FrameBuilder::ForgetAssets() {
    textures.clear();
    models.clear();
    fonts.clear();
}

// Textures and models share this path and differ only in the cache passed in and the loader
// chosen. The key is the path as the caller gave it, not the full one, so a hit skips both path
// resolution and loading.
int FrameBuilder::LoadCached(Engine& engine, std::unordered_map<std::string, int>& cache, const std::string& path, bool model) {
    if (!renderer) return -1;
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    std::string error;
    const std::string full = engine.assets.FullPath(path);
    int id = model ? renderer->LoadModelOBJ(full, &error) : renderer->LoadTexturePNG(full, &error);
    if (id < 0) Log::Warning(std::string(model ? "model '" : "texture '") + path + "' does not load: " + error);
    // A negative id is cached as well; otherwise a missing file would be opened and logged again
    // in every frame that uses it.
    cache.emplace(path, id);
    return id;
}

}  // namespace eng
