// The asset folder: scenes, prefabs and shared data records as JSON, plus sounds, fonts and
// pictures. Paths are relative to the asset root ("prefabs/Coin.json"). Parsed files and loaded
// records are cached, so a record is loaded once and shared. Errors name the file and field.
// A fallback folder may stand behind the root: a file the root lacks is read from there, so a
// small folder of test scenes can reuse the shipped prefabs and data by their usual paths.
#pragma once
#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Reflection.h"

namespace eng {

class Assets {
public:
    explicit Assets(std::string root = SOMERSAULT_ASSET_DIR) : root(std::move(root)) {}

    const std::string& Root() const { return root; }
    void SetRoot(std::string r);
    const std::string& Fallback() const { return fallback; }
    void SetFallback(std::string dir);  // empty: none
    std::string FullPath(const std::string& relative) const;
    bool Exists(const std::string& relative) const;

    // A parsed JSON file, or nullptr with *error naming the file and the problem.
    const nlohmann::json* LoadJson(const std::string& relative, std::string* error);

    // A data record of type T read from a JSON file through its reflected fields.
    template <class T>
    std::shared_ptr<const T> LoadRecord(const std::string& relative, std::string* error);

    void ClearCache();
    void Forget(const std::string& relative);  // one file changed on disk: read it again

private:
    std::string root;
    std::string fallback;
    std::map<std::string, nlohmann::json> jsonCache;
    std::map<std::string, std::shared_ptr<const void>> recordCache;
};

// A reference to a shared data record asset, written in files as its path.
template <class T>
struct AssetRef {
    std::string path;
    std::shared_ptr<const T> asset;
    const T* Get() const { return asset.get(); }
    const T* operator->() const { return asset.get(); }
    explicit operator bool() const { return asset != nullptr; }
};

template <class T>
std::shared_ptr<const T> Assets::LoadRecord(const std::string& relative, std::string* error) {
    std::string key = std::string(T::kTypeName) + "|" + relative;
    if (auto it = recordCache.find(key); it != recordCache.end()) return std::static_pointer_cast<const T>(it->second);
    const nlohmann::json* j = LoadJson(relative, error);
    if (!j) return nullptr;
    auto record = std::make_shared<T>();
    LoadContext ctx;
    ctx.file = relative;
    ctx.assets = this;
    if (!Serializer<T>::Load(*record, *j, ctx)) {
        if (error) *error = ctx.error;
        return nullptr;
    }
    recordCache[key] = record;
    return record;
}

template <class T>
struct Serializer<AssetRef<T>> {
    static constexpr FieldKind kKind = FieldKind::AssetRef;
    static std::string TypeName() { return std::string("Asset<") + T::kTypeName + ">"; }
    static void Save(const AssetRef<T>& v, nlohmann::json& o, SaveContext&) {
        if (v.path.empty()) o = nullptr;
        else o = v.path;
    }
    static bool Load(AssetRef<T>& v, const nlohmann::json& j, LoadContext& c) {
        if (j.is_null()) {
            v = {};
            return true;
        }
        if (!j.is_string()) return c.Fail("expected an asset path");
        v.path = j.get<std::string>();
        if (!c.assets) return c.Fail("no asset folder to load '" + v.path + "' from");
        std::string err;
        v.asset = c.assets->LoadRecord<T>(v.path, &err);
        if (!v.asset) return c.Fail(err);
        return true;
    }
};

}  // namespace eng
