/*
 * Looks up type descriptions by name and uses their field lists to move objects to and from JSON.
 * The registry stores pointers, so a registered TypeInfo must outlive it, as the statics behind
 * TypeOf do.
 */
#include "engine/core/Reflection.h"

#include <algorithm>

#include "engine/core/Component.h"

namespace eng {

bool TypeInfo::IsA(const TypeInfo& other) const {
    // Also accepts an equal name, unlike Derives, which compares pointers only.
    for (const TypeInfo* t = this; t; t = t->base)
        if (t == &other || t->name == other.name) return true;
    return false;
}

const FieldInfo* TypeInfo::FindField(std::string_view n) const {
    // Inherited fields come first in the list, so a base field wins over a derived one of the same
    // name.
    for (const FieldInfo& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view n) const {
    for (const MethodInfo& m : methods)
        if (m.name == n) return &m;
    return nullptr;
}

TypeRegistry& TypeRegistry::Get() {
    static TypeRegistry registry;
    return registry;
}

// A second type with the same name replaces the first.
void TypeRegistry::Add(const TypeInfo& info) { byName[info.name] = &info; }

void TypeRegistry::All(std::vector<const TypeInfo*>& out) const {
    for (const auto& [name, info] : byName) out.push_back(info);
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    auto it = byName.find(name);
    return it == byName.end() ? nullptr : it->second;
}

void SaveFields(const TypeInfo& type, const void* obj, nlohmann::json& out, SaveContext& ctx) {
    for (const FieldInfo& f : type.fields) {
        nlohmann::json v;
        f.save(obj, v, ctx);
        out[f.name] = std::move(v);
    }
}

bool LoadFields(const TypeInfo& type, void* obj, const nlohmann::json& in, LoadContext& ctx,
                std::initializer_list<std::string_view> reserved) {
    // Walks the JSON and not the fields, so fields absent from it keep their values. Those loaded
    // before an error stay changed.
    for (auto it = in.begin(); it != in.end(); ++it) {
        const std::string& key = it.key();
        if (std::find(reserved.begin(), reserved.end(), key) != reserved.end()) continue;
        const FieldInfo* f = type.FindField(key);
        // Pushed before the lookup so that an unknown key also appears in the error's location;
        // every exit below pops it.
        ctx.where.push_back(key);
        if (!f) {
            ctx.Fail("no field '" + key + "' on " + type.name);
            ctx.where.pop_back();
            return false;
        }
        bool ok = f->load(obj, it.value(), ctx);
        ctx.where.pop_back();
        if (!ok) return false;
    }
    return true;
}

}  // namespace eng
