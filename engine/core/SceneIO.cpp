/*
 * Turns JSON descriptions into live objects and back. A build opens a world batch, walks the
 * description depth first with BuildOne, and ends in Finish, which resolves the collected
 * references, rolls back on failure and closes the batch. FileBuild carries the state of one file.
 * Each prefab instance gets its own, so ids stay local to their file, and the outer file then sees
 * them under dotted names. Cloning is a save followed by a build.
 */
#include "engine/core/SceneIO.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/Engine.h"

namespace eng {

namespace {

// BuildOne rejects a key outside this list, so a new object key must be added here as well as
// handled.
const std::initializer_list<std::string_view> kObjectKeys = {"id", "name", "tag", "layer", "active", "position", "rotation",
                                                              "scale", "components", "children", "prefab", "overrides",
                                                              "removeComponents", "addComponents"};

// State of building one file. ctx holds the error, the path to the current spot and the unresolved
// references; ids maps this file's ids to objects; depth counts the files around it, 0 for the
// outermost.
struct FileBuild {
    Engine& engine;
    LoadContext ctx;
    std::unordered_map<std::string, GameObject*> ids;
    int depth = 0;
    std::unordered_map<std::string, GameObject*> instanceIds;  // ids inside the prefab instance just built
};

GameObject* BuildOne(FileBuild& fb, const nlohmann::json& j, GameObject* parent);

bool Fail(FileBuild& fb, const std::string& what) { return fb.ctx.Fail(what); }

// Sets only the keys that are present. The rest keep their current values: the defaults on a plain
// object, the prefab's own on an instance root, where these keys act as overrides.
bool ApplyTransformKeys(FileBuild& fb, const nlohmann::json& j, GameObject* go) {
    LoadContext& c = fb.ctx;
    if (j.contains("name")) {
        if (!j["name"].is_string()) return Fail(fb, "name: expected a string");
        go->name = j["name"].get<std::string>();
    }
    if (j.contains("tag")) {
        if (!j["tag"].is_string()) return Fail(fb, "tag: expected a string");
        go->tag = j["tag"].get<std::string>();
    }
    if (j.contains("layer")) {
        const auto& l = j["layer"];
        // Stays -1 for a fraction, a negative number or one above 31, which all fail below.
        // nlohmann::json stores parsed non-negative numbers as unsigned but a value assigned from
        // a signed int as signed, so both kinds are accepted; CloneObject builds from a
        // description that never went through text.
        int layer = -1;
        if (l.is_string()) layer = Layers::NameToLayer(l.get<std::string>());
        else if (l.is_number_unsigned() && l.get<uint64_t>() <= 31) layer = static_cast<int>(l.get<uint64_t>());
        else if (l.is_number_integer() && !l.is_number_unsigned() && l.get<int64_t>() >= 0 && l.get<int64_t>() <= 31)
            layer = static_cast<int>(l.get<int64_t>());
        if (layer < 0 || layer > 31) return Fail(fb, "layer: unknown layer " + l.dump());
        go->layer = layer;
    }
    if (j.contains("active")) {
        if (!j["active"].is_boolean()) return Fail(fb, "active: expected true or false");
        go->SetActive(j["active"].get<bool>());
    }
    if (j.contains("position")) {
        Vec3 p;
        c.where.push_back("position");
        bool ok = Serializer<Vec3>::Load(p, j["position"], c);
        c.where.pop_back();
        if (!ok) return false;
        go->transform.SetLocalPosition(p);
    }
    if (j.contains("rotation")) {
        Quat q;
        c.where.push_back("rotation");
        bool ok = Serializer<Quat>::Load(q, j["rotation"], c);
        c.where.pop_back();
        if (!ok) return false;
        go->transform.SetLocalRotation(q);
    }
    if (j.contains("scale")) {
        Vec3 s;
        c.where.push_back("scale");
        bool ok = Serializer<Vec3>::Load(s, j["scale"], c);
        c.where.pop_back();
        if (!ok) return false;
        go->transform.SetLocalScale(s);
    }
    return true;
}

// Adds the listed components in order, creating each one before its fields are loaded. An early
// return leaves the half-loaded component and the where path as they are; the failure travels up
// to Finish, which destroys the new objects.
bool BuildComponents(FileBuild& fb, const nlohmann::json& list, GameObject* go) {
    if (!list.is_array()) return Fail(fb, "components: expected a list");
    for (size_t i = 0; i < list.size(); ++i) {
        const auto& cj = list[i];
        fb.ctx.where.push_back("components[" + std::to_string(i) + "]");
        if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) return Fail(fb, "expected {\"type\": ...}");
        std::string typeName = cj["type"].get<std::string>();
        const TypeInfo* type = TypeRegistry::Get().Find(typeName);
        if (!type || !type->createComponent) return Fail(fb, "unknown component type '" + typeName + "'");
        // Errors from here on name the type instead of the list position, such as Spinner instead
        // of components[0].
        fb.ctx.where.back() = typeName;
        Component* c = go->GetWorld().AddComponent(go, std::unique_ptr<Component>(type->createComponent()));
        if (cj.contains("enabled")) {
            if (!cj["enabled"].is_boolean()) return Fail(fb, "enabled: expected true or false");
            c->SetEnabled(cj["enabled"].get<bool>());
        }
        if (!LoadFields(*type, c, cj, fb.ctx, {"type", "enabled"})) return false;
        fb.ctx.where.pop_back();
    }
    return true;
}

// "Child/Path:Type" or "Type": the first component of that type on the object found.
Component* FindOverrideTarget(GameObject* root, const std::string& key, const TypeInfo** typeOut) {
    // Body/Head:Collider splits into path Body/Head and type Collider, while a bare Collider
    // searches the root itself. The last colon is used, so an object name in the path may contain
    // one.
    size_t colon = key.rfind(':');
    std::string path = colon == std::string::npos ? "" : key.substr(0, colon);
    std::string typeName = colon == std::string::npos ? key : key.substr(colon + 1);
    GameObject* at = path.empty() ? root : root->FindChild(path);
    // The type handed back is the one named in the key. It may be a base of the component found,
    // and overrides are then loaded with that base type's fields.
    const TypeInfo* type = TypeRegistry::Get().Find(typeName);
    *typeOut = type;
    if (!at || !type) return nullptr;
    for (auto& c : at->Components())
        if (c->GetTypeInfo().IsA(*type)) return c.get();
    return nullptr;
}

// Builds the prefab as a complete object, then alters it in a fixed order: the instance's own
// keys, overrides, removals, additions. Overrides and removals therefore see only components the
// prefab came with, not those that addComponents or the instance's components key brings later.
GameObject* BuildPrefabInstance(FileBuild& fb, const nlohmann::json& j, GameObject* parent) {
    if (!j["prefab"].is_string()) {
        Fail(fb, "prefab: expected a path");
        return nullptr;
    }
    std::string path = j["prefab"].get<std::string>();
    // The outermost file is depth 0 and its prefabs build at depth 1. A file at depth 16 may still
    // open one more, a file at depth 17 may not, which stops a prefab that contains itself from
    // recursing without end.
    if (fb.depth > 16) {
        Fail(fb, "prefab '" + path + "' nests too deep (a prefab that contains itself?)");
        return nullptr;
    }
    std::string err;
    const nlohmann::json* pj = fb.engine.assets.LoadJson(path, &err);
    if (!pj) {
        Fail(fb, err);
        return nullptr;
    }
    // A fresh id map lets the same prefab be placed many times without its ids counting as used
    // twice, and keeps its references from reaching objects of the outer file.
    FileBuild inner{fb.engine, {}, {}, fb.depth + 1, {}};
    inner.ctx.file = path;
    inner.ctx.assets = &fb.engine.assets;
    GameObject* go = BuildOne(inner, *pj, parent);
    if (!go || !inner.ctx.error.empty()) {
        Fail(fb, inner.ctx.error);
        return nullptr;
    }
    // Kept for BuildOne, which registers them under the instance's id: restartBtn inside hud
    // becomes hud.restartBtn. Nested instances chain, as the inner map already holds dotted names.
    fb.instanceIds = std::move(inner.ids);
    if (!ApplyTransformKeys(fb, j, go)) return nullptr;
    if (j.contains("overrides")) {
        const auto& ov = j["overrides"];
        if (!ov.is_object()) {
            Fail(fb, "overrides: expected an object");
            return nullptr;
        }
        for (auto it = ov.begin(); it != ov.end(); ++it) {
            const TypeInfo* type = nullptr;
            Component* target = FindOverrideTarget(go, it.key(), &type);
            fb.ctx.where.push_back("overrides");
            fb.ctx.where.push_back(it.key());
            if (!target) {
                Fail(fb, "no component '" + it.key() + "' in prefab " + path);
                return nullptr;
            }
            // LoadFields may already have reported the reason; the general message is used only
            // when no error was set.
            if (!it.value().is_object() || !LoadFields(*type, target, it.value(), fb.ctx)) {
                if (fb.ctx.error.empty()) Fail(fb, "expected an object of fields");
                return nullptr;
            }
            fb.ctx.where.pop_back();
            fb.ctx.where.pop_back();
        }
    }
    // A variant of a prefab without some of its parts' behaviour ("Child/Path:Type" or "Type",
    // as in overrides). The scene's batch has not woken them yet, so they never run.
    if (j.contains("removeComponents")) {
        const auto& rm = j["removeComponents"];
        if (!rm.is_array()) {
            Fail(fb, "removeComponents: expected a list");
            return nullptr;
        }
        for (const auto& key : rm) {
            const TypeInfo* type = nullptr;
            // Each entry removes one component, the first match. An entry that is not a string or
            // finds nothing fails the build rather than being skipped.
            Component* target = key.is_string() ? FindOverrideTarget(go, key.get<std::string>(), &type) : nullptr;
            if (!target) {
                fb.ctx.where.push_back("removeComponents");
                Fail(fb, "no component " + key.dump() + " in prefab " + path);
                return nullptr;
            }
            go->GetWorld().DestroyImmediate(target);
        }
    }
    // ...and with behaviour of its own on inner objects: {"Child/Path": [components]}.
    if (j.contains("addComponents")) {
        const auto& add = j["addComponents"];
        if (!add.is_object()) {
            Fail(fb, "addComponents: expected an object of component lists");
            return nullptr;
        }
        for (auto it = add.begin(); it != add.end(); ++it) {
            // An empty key means the instance root.
            GameObject* at = it.key().empty() ? go : go->FindChild(it.key());
            fb.ctx.where.push_back("addComponents");
            fb.ctx.where.push_back(it.key());
            if (!at) {
                Fail(fb, "no object '" + it.key() + "' in prefab " + path);
                return nullptr;
            }
            if (!BuildComponents(fb, it.value(), at)) return nullptr;
            fb.ctx.where.pop_back();
            fb.ctx.where.pop_back();
        }
    }
    return go;
}

// Runs once the objects of a file exist, so a reference may name an object described later in it.
// Each fixup's slot receives an instance id. Accepted forms are player, player:Rigidbody and
// player/2, the last being a position in the component list counted from 0.
bool ResolveFixups(FileBuild& fb) {
    for (auto& f : fb.ctx.fixups) {
        std::string ref = f.ref;
        std::string objId = ref, typeName;
        // -1 means that no index was given, -2 that it was malformed.
        int index = -1;
        if (size_t colon = ref.find(':'); colon != std::string::npos) {
            objId = ref.substr(0, colon);
            typeName = ref.substr(colon + 1);
        } else if (size_t slash = ref.find('/'); slash != std::string::npos) {
            objId = ref.substr(0, slash);
            // Anything but a small component index (digits only) is no component.
            std::string digits = ref.substr(slash + 1);
            // At most five digits, so stoi gets 99999 at the largest and cannot overflow;
            // player/x, player/ and player/123456 all become -2.
            bool ok = !digits.empty() && digits.size() < 6 &&
                      std::all_of(digits.begin(), digits.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
            index = ok ? std::stoi(digits) : -2;
        }
        // Reports the position stored with the fixup, since the where path has moved on by now.
        auto fail = [&](const std::string& what) {
            if (fb.ctx.error.empty()) fb.ctx.error = fb.ctx.file + ": " + f.where + ": " + what;
            return false;
        };
        if (index == -2) return fail("malformed component reference '#" + ref + "'");
        auto it = fb.ids.find(objId);
        if (it == fb.ids.end()) return fail("no object with id '" + objId + "'");
        GameObject* go = it->second;
        // No component type means the field wants an object, so a reference with a type or an
        // index is refused.
        if (!f.componentType) {
            if (!typeName.empty() || index >= 0) return fail("expected an object reference, got a component reference '#" + ref + "'");
            *f.slot = go->GetInstanceId();
            continue;
        }
        const TypeInfo* named = typeName.empty() ? f.componentType : TypeRegistry::Get().Find(typeName);
        if (!named) return fail("unknown component type '" + typeName + "'");
        Component* found = nullptr;
        const auto& list = go->Components();
        if (index >= 0) {
            if (index < static_cast<int>(list.size()) && list[static_cast<size_t>(index)]->GetTypeInfo().IsA(*f.componentType))
                found = list[static_cast<size_t>(index)].get();
        } else {
            // A type named in the reference narrows the search but cannot widen it: the component
            // must also fit the field's type.
            for (auto& c : list)
                if (c->GetTypeInfo().IsA(*named) && c->GetTypeInfo().IsA(*f.componentType)) {
                    found = c.get();
                    break;
                }
        }
        if (!found) return fail("object '" + objId + "' has no " + f.componentType->name);
        *f.slot = found->GetInstanceId();
    }
    fb.ctx.fixups.clear();
    return true;
}

GameObject* BuildOne(FileBuild& fb, const nlohmann::json& j, GameObject* parent) {
    if (!j.is_object()) {
        Fail(fb, "expected an object description");
        return nullptr;
    }
    for (auto it = j.begin(); it != j.end(); ++it)
        if (std::find(kObjectKeys.begin(), kObjectKeys.end(), it.key()) == kObjectKeys.end()) {
            Fail(fb, "unknown key '" + it.key() + "'");
            return nullptr;
        }
    std::string label = j.contains("id") && j["id"].is_string() ? j["id"].get<std::string>()
                        : j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>()
                                                                        : "object";
    fb.ctx.where.push_back(label);
    GameObject* go = nullptr;
    if (j.contains("prefab")) {
        go = BuildPrefabInstance(fb, j, parent);
        if (!go) return nullptr;
    } else {
        go = fb.engine.world.CreateObject(j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : "GameObject", parent);
        if (!ApplyTransformKeys(fb, j, go)) return nullptr;
    }
    if (j.contains("id")) {
        if (!j["id"].is_string()) {
            Fail(fb, "id: expected a string");
            return nullptr;
        }
        const std::string id = j["id"].get<std::string>();
        // emplace refuses an existing key, so a repeated id is an error instead of leaving
        // references ambiguous.
        if (!fb.ids.emplace(id, go).second) {
            Fail(fb, "id '" + id + "' used twice");
            return nullptr;
        }
        // The objects inside a prefab instance are "#instance.inner" to the file around it.
        if (j.contains("prefab"))
            for (auto& [inner, object] : fb.instanceIds) fb.ids.emplace(id + "." + inner, object);
    }
    fb.instanceIds.clear();
    // On a prefab instance these components and the children below come on top of the prefab's
    // own.
    if (j.contains("components") && !BuildComponents(fb, j["components"], go)) return nullptr;
    if (j.contains("children")) {
        const auto& kids = j["children"];
        if (!kids.is_array()) {
            Fail(fb, "children: expected a list");
            return nullptr;
        }
        for (const auto& k : kids)
            if (!BuildOne(fb, k, go)) return nullptr;
    }
    fb.ctx.where.pop_back();
    // Only the root of a prefab file gets here with an empty path. Its references are resolved
    // now, against the prefab's ids and before the outer file alters the instance. The outermost
    // file has depth 0 and leaves this to Finish, because a scene's objects may refer to roots not
    // built yet.
    if (fb.depth > 0 && fb.ctx.where.empty() && !ResolveFixups(fb)) return nullptr;
    return go;
}

// On failure every object made by this build goes again, so a bad file leaves nothing behind.
BuildResult Finish(FileBuild& fb, BuildResult r, size_t firstNew) {
    // Still inside the batch, so references are filled in before the new objects wake.
    if (r.ok && !ResolveFixups(fb)) r.ok = false;
    if (!r.ok) {
        r.error = fb.ctx.error.empty() ? fb.ctx.file + ": could not be built" : fb.ctx.error;
        // World objects from index firstNew on belong to this build. They are copied out first, so
        // the loop does not walk a list that destroying can change.
        std::vector<GameObject*> made(fb.engine.world.Objects().begin() + static_cast<long>(firstNew), fb.engine.world.Objects().end());
        for (GameObject* g : made) fb.engine.world.DestroyImmediate(g);
        fb.engine.world.FlushDestroyed();
        r.roots.clear();
    }
    // Reached on success and failure alike, to match the caller's BeginBatch.
    fb.engine.world.EndBatch();
    return r;
}

}  // namespace

BuildResult BuildScene(Engine& engine, const nlohmann::json& scene, const std::string& file, GameObject* parent) {
    FileBuild fb{engine, {}, {}, 0, {}};
    fb.ctx.file = file;
    fb.ctx.assets = &engine.assets;
    // Counted before anything is built; Finish takes the objects from this position on as new.
    size_t firstNew = engine.world.Objects().size();
    engine.world.BeginBatch();
    BuildResult r;
    r.ok = true;
    if (!scene.is_object() || !scene.contains("objects") || !scene["objects"].is_array()) {
        fb.ctx.Fail("expected {\"objects\": [...]}");
        r.ok = false;
    } else {
        for (const auto& o : scene["objects"]) {
            GameObject* go = BuildOne(fb, o, parent);
            if (!go) {
                r.ok = false;
                break;
            }
            r.roots.push_back(go);
        }
    }
    return Finish(fb, std::move(r), firstNew);
}

BuildResult BuildObject(Engine& engine, const nlohmann::json& object, const std::string& file, GameObject* parent) {
    FileBuild fb{engine, {}, {}, 0, {}};
    fb.ctx.file = file;
    fb.ctx.assets = &engine.assets;
    size_t firstNew = engine.world.Objects().size();
    engine.world.BeginBatch();
    BuildResult r;
    GameObject* go = BuildOne(fb, object, parent);
    r.ok = go != nullptr;
    if (go) r.roots.push_back(go);
    return Finish(fb, std::move(r), firstNew);
}

GameObject* InstantiatePrefab(Engine& engine, const std::string& prefabPath, GameObject* parent) {
    std::string err;
    const nlohmann::json* j = engine.assets.LoadJson(prefabPath, &err);
    if (!j) {
        Log::Error(err);
        return nullptr;
    }
    BuildResult r = BuildObject(engine, *j, prefabPath, parent);
    if (!r.ok) {
        Log::Error(r.error);
        return nullptr;
    }
    return r.roots.front();
}

namespace {
void AssignLocalIds(GameObject* go, std::unordered_map<ObjectId, std::string, ObjectIdHash>& ids) {
    // The right side is evaluated first, so the size excludes the new entry: the root becomes n0,
    // its first child n1, and that child's own children are numbered before the next sibling.
    ids[go->GetInstanceId()] = "n" + std::to_string(ids.size());
    for (GameObject* c : go->transform.Children())
        if (!c->IsDestroyRequested()) AssignLocalIds(c, ids);
}

// Skips the same dying children as AssignLocalIds. The two filters must agree, since at() throws
// for an object that was given no id.
nlohmann::json SaveOne(GameObject* go, SaveContext& ctx) {
    nlohmann::json j;
    j["id"] = ctx.localIds->at(go->GetInstanceId());
    j["name"] = go->name;
    j["tag"] = go->tag;
    j["layer"] = go->layer;
    j["active"] = go->ActiveSelf();
    Serializer<Vec3>::Save(go->transform.GetLocalPosition(), j["position"], ctx);
    Serializer<Quat>::Save(go->transform.GetLocalRotation(), j["rotation"], ctx);
    Serializer<Vec3>::Save(go->transform.GetLocalScale(), j["scale"], ctx);
    nlohmann::json comps = nlohmann::json::array();
    for (auto& c : go->Components()) {
        if (c->IsDestroyRequested()) continue;
        nlohmann::json cj = nlohmann::json::object();
        SaveFields(c->GetTypeInfo(), c.get(), cj, ctx);
        // Written after the fields, so a field of the same name cannot replace the type or the
        // enabled state.
        cj["type"] = c->GetTypeInfo().name;
        cj["enabled"] = c->IsEnabled();
        comps.push_back(std::move(cj));
    }
    j["components"] = std::move(comps);
    nlohmann::json kids = nlohmann::json::array();
    for (GameObject* c : go->transform.Children())
        if (!c->IsDestroyRequested()) kids.push_back(SaveOne(c, ctx));
    j["children"] = std::move(kids);
    return j;
}
}  // namespace

nlohmann::json SaveObjectTree(GameObject* root) {
    std::unordered_map<ObjectId, std::string, ObjectIdHash> ids;
    AssignLocalIds(root, ids);
    SaveContext ctx;
    ctx.localIds = &ids;
    return SaveOne(root, ctx);
}

GameObject* CloneObject(Engine& engine, GameObject* original, GameObject* parent) {
    if (!original) return nullptr;
    nlohmann::json j = SaveObjectTree(original);
    // The copy wakes where the original stands in the world, whatever its new parent.
    Vec3 p = original->transform.GetPosition();
    Quat q = original->transform.GetRotation();
    // World values become local to the new parent. With the original at (5, 0, 0) and an
    // unrotated, unscaled parent at (2, 0, 0), the stored position is (3, 0, 0). Without a parent
    // the world values are used as they are.
    if (parent) {
        p = parent->transform.InverseTransformPoint(p);
        q = glm::inverse(parent->transform.GetRotation()) * q;
    }
    SaveContext none;
    Serializer<Vec3>::Save(p, j["position"], none);
    Serializer<Quat>::Save(q, j["rotation"], none);
    // The pose must be in j before this call, because the objects wake inside it.
    BuildResult r = BuildObject(engine, j, "copy of " + original->name, parent);
    if (!r.ok) {
        Log::Error(r.error);
        return nullptr;
    }
    return r.roots.front();
}

}  // namespace eng
