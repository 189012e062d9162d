// Catalogue records are shared by reference: the catalogue, the data store's unlocked and
// locked lists, the current skin and the shops all point at the same record, so a price written
// by the catalogue is seen everywhere and a record is recognised by identity. In files a shared
// record reads as the plain record.
#pragma once
#include <memory>

#include "engine/core/Assets.h"

template <class T>
    requires requires { T::kTypeName; }
struct eng::Serializer<std::shared_ptr<T>, void> {
    static constexpr FieldKind kKind = FieldKind::Record;
    static std::string TypeName() { return T::kTypeName; }
    static void Save(const std::shared_ptr<T>& v, nlohmann::json& out, SaveContext& ctx) {
        if (!v) out = nullptr;
        else Serializer<T>::Save(*v, out, ctx);
    }
    static bool Load(std::shared_ptr<T>& v, const nlohmann::json& in, LoadContext& ctx) {
        if (in.is_null()) {
            v.reset();
            return true;
        }
        v = std::make_shared<T>();
        return Serializer<T>::Load(*v, in, ctx);
    }
};

// Catalogue assets are run-time state shared by every user of the asset in one engine (the data
// store reorders the skins, the shops write prices). Assets hands them out read-only; records
// are created writable, so this is the one sanctioned way to change one.
template <class T>
T& EditAsset(const eng::AssetRef<T>& ref) {
    return const_cast<T&>(*ref.Get());
}
