// How each field type is written to and read from JSON. Reflection (Reflection.h) picks the
// Serializer of every declared field. References to objects and components are strings:
// "#id" names an object of the same file (or of the copy being made) and "#id:Type" or "#id/3"
// one of its components; "@index:generation" names a live object outside the copy; null is none.
#pragma once
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>
#include <unordered_map>
#include <vector>

#include <gmpxx.h>
#include <nlohmann/json.hpp>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace eng {

class GameObject;
class Component;
class Assets;
struct TypeInfo;

enum class FieldKind { Bool, Int, Float, Double, String, Enum, Vec2, Vec3, Vec4, Quat, Color, BigInt, ObjectRef, ComponentRef, AssetRef, List, Record, Other };

struct ObjectIdHash {
    size_t operator()(const ObjectId& id) const { return (static_cast<size_t>(id.index) << 32) ^ id.generation; }
};

struct SaveContext {
    // Objects of the copy being made, by local id; references to them are written as "#id".
    const std::unordered_map<ObjectId, std::string, ObjectIdHash>* localIds = nullptr;
    std::string ObjectRef(ObjectId id) const;
    std::string ComponentRef(ObjectId id) const;
};

struct LoadContext {
    std::string file;                // for error messages
    std::vector<std::string> where;  // object path and field names being read
    std::string error;
    Assets* assets = nullptr;

    struct Fixup {
        ObjectId* slot;
        std::string ref;
        const TypeInfo* componentType;  // null: an object reference
        std::string where;
    };
    std::vector<Fixup> fixups;

    bool Fail(const std::string& problem);
    std::string Where() const;
};

template <class T>
struct EnumNames;  // specialise with ENG_ENUM

template <class T, class Enable = void>
struct Serializer;

template <>
struct Serializer<bool> {
    static constexpr FieldKind kKind = FieldKind::Bool;
    static std::string TypeName() { return "bool"; }
    static void Save(const bool& v, nlohmann::json& o, SaveContext&) { o = v; }
    static bool Load(bool& v, const nlohmann::json& j, LoadContext& c) {
        if (!j.is_boolean()) return c.Fail("expected true or false");
        v = j.get<bool>();
        return true;
    }
};

template <class T>
struct Serializer<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static constexpr FieldKind kKind = FieldKind::Int;
    // A byte is told apart so editors can offer 0..255 alone.
    static std::string TypeName() { return std::is_same_v<T, uint8_t> ? "byte" : "int"; }
    static void Save(const T& v, nlohmann::json& o, SaveContext&) { o = v; }
    static bool Load(T& v, const nlohmann::json& j, LoadContext& c) {
        if (!j.is_number_integer()) return c.Fail("expected an integer");
        // A value the field cannot hold is refused rather than wrapped into some other number.
        using L = std::numeric_limits<T>;
        bool fits = j.is_number_unsigned() ? j.get<uint64_t>() <= static_cast<uint64_t>(L::max())
                                           : std::in_range<T>(j.get<int64_t>());
        if (!fits) return c.Fail("expected an integer from " + std::to_string(L::min()) + " to " + std::to_string(L::max()) + ", got " + j.dump());
        v = j.is_number_unsigned() ? static_cast<T>(j.get<uint64_t>()) : static_cast<T>(j.get<int64_t>());
        return true;
    }
};

template <class T>
struct Serializer<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static constexpr FieldKind kKind = std::is_same_v<T, float> ? FieldKind::Float : FieldKind::Double;
    static std::string TypeName() { return std::is_same_v<T, float> ? "float" : "double"; }
    static void Save(const T& v, nlohmann::json& o, SaveContext&) { o = v; }
    static bool Load(T& v, const nlohmann::json& j, LoadContext& c) {
        if (!j.is_number()) return c.Fail("expected a number");
        double d = j.get<double>();
        if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<T>::max()))
            return c.Fail("number out of range: " + j.dump());
        v = static_cast<T>(d);
        return true;
    }
};

template <>
struct Serializer<std::string> {
    static constexpr FieldKind kKind = FieldKind::String;
    static std::string TypeName() { return "string"; }
    static void Save(const std::string& v, nlohmann::json& o, SaveContext&) { o = v; }
    static bool Load(std::string& v, const nlohmann::json& j, LoadContext& c) {
        if (!j.is_string()) return c.Fail("expected a string");
        v = j.get<std::string>();
        return true;
    }
};

template <class T>
struct Serializer<T, std::enable_if_t<std::is_enum_v<T>>> {
    static constexpr FieldKind kKind = FieldKind::Enum;
    static std::string TypeName() { return EnumNames<T>::kName; }
    static void Save(const T& v, nlohmann::json& o, SaveContext&) {
        for (auto& [n, val] : EnumNames<T>::Get())
            if (val == static_cast<int>(v)) {
                o = n;
                return;
            }
        o = static_cast<int>(v);
    }
    static bool Load(T& v, const nlohmann::json& j, LoadContext& c) {
        // A number is one of the declared values or, for a set of flags (values that are single
        // bits or unions of them), any union of its bits; anything else is refused.
        if (j.is_number_integer()) {
            int bits = 0, singles = 0;
            for (auto& [n, val] : EnumNames<T>::Get())
                if (val > 0 && (val & (val - 1)) == 0) {
                    bits |= val;
                    ++singles;
                }
            bool flagSet = singles >= 2;
            bool declared = false;
            for (auto& [n, val] : EnumNames<T>::Get()) {
                flagSet = flagSet && val >= 0 && (val & ~bits) == 0;
                declared = declared || (j.is_number_unsigned() ? std::cmp_equal(j.get<uint64_t>(), val) : j.get<int64_t>() == val);
            }
            bool flags = flagSet && j.is_number_unsigned() && j.get<uint64_t>() <= static_cast<uint64_t>(bits) &&
                         (static_cast<int>(j.get<uint64_t>()) & ~bits) == 0;
            if (declared || flags) {
                v = static_cast<T>(j.is_number_unsigned() ? static_cast<int>(j.get<uint64_t>()) : static_cast<int>(j.get<int64_t>()));
                return true;
            }
        }
        if (j.is_string())
            for (auto& [n, val] : EnumNames<T>::Get())
                if (n == j.get<std::string>()) {
                    v = static_cast<T>(val);
                    return true;
                }
        return c.Fail(std::string("expected one of the names of ") + EnumNames<T>::kName);
    }
};

namespace detail {
bool LoadFloats(float* out, int n, const nlohmann::json& j, LoadContext& c);
}

template <class V>
struct VecSerializer {
    static constexpr int N = V::length();
    static void Save(const V& v, nlohmann::json& o, SaveContext&) {
        o = nlohmann::json::array();
        for (int i = 0; i < N; ++i) o.push_back(v[i]);
    }
    static bool Load(V& v, const nlohmann::json& j, LoadContext& c) { return detail::LoadFloats(&v[0], N, j, c); }
};
template <>
struct Serializer<Vec2> : VecSerializer<Vec2> {
    static constexpr FieldKind kKind = FieldKind::Vec2;
    static std::string TypeName() { return "Vec2"; }
};
template <>
struct Serializer<Vec3> : VecSerializer<Vec3> {
    static constexpr FieldKind kKind = FieldKind::Vec3;
    static std::string TypeName() { return "Vec3"; }
};
template <>
struct Serializer<Vec4> : VecSerializer<Vec4> {
    static constexpr FieldKind kKind = FieldKind::Vec4;
    static std::string TypeName() { return "Vec4"; }
};

// A rotation reads as three Euler angles in degrees or as a quaternion [x, y, z, w].
template <>
struct Serializer<Quat> {
    static constexpr FieldKind kKind = FieldKind::Quat;
    static std::string TypeName() { return "Quat"; }
    static void Save(const Quat& q, nlohmann::json& o, SaveContext&) { o = {q.x, q.y, q.z, q.w}; }
    static bool Load(Quat& q, const nlohmann::json& j, LoadContext& c);
};

// A colour reads as [r, g, b] or [r, g, b, a] in 0..1, or as "#RRGGBB" / "#RRGGBBAA".
template <>
struct Serializer<Color> {
    static constexpr FieldKind kKind = FieldKind::Color;
    static std::string TypeName() { return "Color"; }
    static void Save(const Color& v, nlohmann::json& o, SaveContext&) { o = {v.r, v.g, v.b, v.a}; }
    static bool Load(Color& v, const nlohmann::json& j, LoadContext& c);
};

// Big integers travel as decimal text (or a plain integer in hand-written files).
template <>
struct Serializer<mpz_class> {
    static constexpr FieldKind kKind = FieldKind::BigInt;
    static std::string TypeName() { return "BigInt"; }
    static void Save(const mpz_class& v, nlohmann::json& o, SaveContext&) { o = v.get_str(); }
    static bool Load(mpz_class& v, const nlohmann::json& j, LoadContext& c);
};

namespace detail {
bool LoadRef(ObjectId& slot, const nlohmann::json& j, LoadContext& c, const TypeInfo* componentType);
}

template <class T>
struct Serializer<Handle<T>> {
    static constexpr bool kIsObject = std::is_same_v<T, GameObject>;
    static constexpr FieldKind kKind = kIsObject ? FieldKind::ObjectRef : FieldKind::ComponentRef;
    static std::string TypeName() {
        if constexpr (kIsObject) return "GameObject";
        else return std::string("Ref<") + T::kTypeName + ">";
    }
    static void Save(const Handle<T>& h, nlohmann::json& o, SaveContext& c) {
        std::string r = kIsObject ? c.ObjectRef(h.Id()) : c.ComponentRef(h.Id());
        if (r.empty()) o = nullptr;
        else o = r;
    }
    static bool Load(Handle<T>& h, const nlohmann::json& j, LoadContext& c);
};

template <class T>
struct Serializer<std::vector<T>> {
    static constexpr FieldKind kKind = FieldKind::List;
    static std::string TypeName() { return "List<" + Serializer<T>::TypeName() + ">"; }
    static void Save(const std::vector<T>& v, nlohmann::json& o, SaveContext& c) {
        o = nlohmann::json::array();
        for (const T& e : v) {
            nlohmann::json item;
            Serializer<T>::Save(e, item, c);
            o.push_back(std::move(item));
        }
    }
    static bool Load(std::vector<T>& v, const nlohmann::json& j, LoadContext& c) {
        if (!j.is_array()) return c.Fail("expected a list");
        v.clear();
        v.resize(j.size());  // filled in place: fix-ups keep pointers into the list
        for (size_t i = 0; i < j.size(); ++i) {
            c.where.push_back("[" + std::to_string(i) + "]");
            bool ok = Serializer<T>::Load(v[i], j[i], c);
            c.where.pop_back();
            if (!ok) return false;
        }
        return true;
    }
};

}  // namespace eng

// Gives an enumeration its names for files and the editor:
//   ENG_ENUM(PawnState, {{"def", 0}, {"prepare", 1}})
#define ENG_ENUM(Type, ...)                                                                      \
    template <>                                                                                  \
    struct eng::EnumNames<Type> {                                                                \
        static constexpr const char* kName = #Type;                                              \
        static const std::vector<std::pair<std::string, int>>& Get() {                           \
            static const std::vector<std::pair<std::string, int>> values = __VA_ARGS__;          \
            return values;                                                                       \
        }                                                                                        \
    };
