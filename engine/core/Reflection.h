// Reflection of component and record fields. Every component and data record declares its
// fields once, in a static Reflect(TypeBuilder<T>&): given name, pointer to member, and
// optionally operations callable by name. The scene loader, prefab and live-object instantiation
// and the developer editor all read that one description.
//
//   class Spinner : public Component {
//       ENG_COMPONENT(Spinner, Component)
//   public:
//       float speed = 90;
//       static void Reflect(TypeBuilder<Spinner>& t) { t.Field("speed", &Spinner::speed); }
//   };
//   RegisterType<Spinner>();   // once, before scenes that use it load
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Serialize.h"

namespace eng {

class Component;



struct FieldInfo {
    std::string name;
    FieldKind kind = FieldKind::Other;
    std::string typeName;  // e.g. "float", "Vec3", "List<int>", the enum's or record's name
    const std::vector<std::pair<std::string, int>>* enumValues = nullptr;
    std::function<void(const void* obj, nlohmann::json& out, SaveContext& ctx)> save;
    std::function<bool(void* obj, const nlohmann::json& in, LoadContext& ctx)> load;
    std::function<void*(void* obj)> address;  // the member itself, typed by kind
};

struct MethodInfo {
    std::string name;
    std::function<void(void* obj)> call;
};

struct TypeInfo {
    std::string name;
    const TypeInfo* base = nullptr;
    bool isComponent = false;
    std::function<Component*()> createComponent;  // null for abstract types and records
    // dynamic_cast to this type, for components: what Derives must agree with.
    bool (*holds)(const Component*) = nullptr;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;

    bool IsA(const TypeInfo& other) const;
    // This very description or one up its chain of bases: pointers only, as cheap as it gets.
    bool Derives(const TypeInfo& other) const {
        for (const TypeInfo* t = this; t; t = t->base)
            if (t == &other) return true;
        return false;
    }
    const FieldInfo* FindField(std::string_view n) const;
    const MethodInfo* FindMethod(std::string_view n) const;  // own or inherited
};

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info(info) {}

    template <class M>
    TypeBuilder& Field(std::string name, M T::*member) {
        FieldInfo f;
        f.name = std::move(name);
        f.kind = Serializer<M>::kKind;
        f.typeName = Serializer<M>::TypeName();
        if constexpr (requires { EnumNames<M>::Get(); }) f.enumValues = &EnumNames<M>::Get();
        f.save = [member](const void* o, nlohmann::json& out, SaveContext& ctx) {
            Serializer<M>::Save(static_cast<const T*>(o)->*member, out, ctx);
        };
        f.load = [member](void* o, const nlohmann::json& in, LoadContext& ctx) {
            return Serializer<M>::Load(static_cast<T*>(o)->*member, in, ctx);
        };
        f.address = [member](void* o) -> void* { return &(static_cast<T*>(o)->*member); };
        info.fields.push_back(std::move(f));
        return *this;
    }

    TypeBuilder& Method(std::string name, void (T::*fn)()) {
        info.methods.push_back({std::move(name), [fn](void* o) { (static_cast<T*>(o)->*fn)(); }});
        return *this;
    }

private:
    TypeInfo& info;
};

// The description of T, built on first use from T::Reflect (and its base's description).
template <class T>
const TypeInfo& TypeOf();

class TypeRegistry {
public:
    static TypeRegistry& Get();
    void Add(const TypeInfo& info);
    const TypeInfo* Find(std::string_view name) const;
    void All(std::vector<const TypeInfo*>& out) const;

private:
    std::map<std::string, const TypeInfo*, std::less<>> byName;
};

template <class T>
void RegisterType() {
    TypeRegistry::Get().Add(TypeOf<T>());
}

// Saves every field of a described object into out (an object), fields in declaration order.
void SaveFields(const TypeInfo& type, const void* obj, nlohmann::json& out, SaveContext& ctx);
// Loads the fields present in `in`; unknown keys (other than those in `reserved`) are errors.
bool LoadFields(const TypeInfo& type, void* obj, const nlohmann::json& in, LoadContext& ctx,
                std::initializer_list<std::string_view> reserved = {});

namespace detail {
template <class T>
TypeInfo BuildTypeInfo() {
    TypeInfo info;
    info.name = T::kTypeName;
    if constexpr (!std::is_same_v<typename T::Super, void>) {
        using B = typename T::Super;
        const TypeInfo& base = TypeOf<B>();
        info.base = &base;
        // Inherited fields are re-wrapped so they take the derived object's address.
        for (const FieldInfo& bf : base.fields) {
            FieldInfo f = bf;
            f.save = [s = bf.save](const void* o, nlohmann::json& out, SaveContext& c) {
                s(static_cast<const B*>(static_cast<const T*>(o)), out, c);
            };
            f.load = [l = bf.load](void* o, const nlohmann::json& in, LoadContext& c) {
                return l(static_cast<B*>(static_cast<T*>(o)), in, c);
            };
            f.address = [a = bf.address](void* o) { return a(static_cast<B*>(static_cast<T*>(o))); };
            info.fields.push_back(std::move(f));
        }
        for (const MethodInfo& bm : base.methods)
            info.methods.push_back({bm.name, [c = bm.call](void* o) { c(static_cast<B*>(static_cast<T*>(o))); }});
    }
    info.isComponent = std::is_base_of_v<Component, T>;
    if constexpr (std::is_base_of_v<Component, T>)
        info.holds = [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; };
    if constexpr (std::is_base_of_v<Component, T> && !std::is_abstract_v<T> && std::is_default_constructible_v<T>)
        info.createComponent = [] { return static_cast<Component*>(new T()); };
    if constexpr (requires(TypeBuilder<T>& b) { T::Reflect(b); }) {
        TypeBuilder<T> builder(info);
        T::Reflect(builder);
    }
    return info;
}
}  // namespace detail

template <class T>
const TypeInfo& TypeOf() {
    static const TypeInfo info = detail::BuildTypeInfo<T>();
    return info;
}

// Nested plain records: any type with kTypeName and Reflect that is not a component.
template <class T>
    requires requires { T::kTypeName; } && (!std::is_base_of_v<Component, T>)
struct Serializer<T> {
    static constexpr FieldKind kKind = FieldKind::Record;
    static std::string TypeName() { return T::kTypeName; }
    static void Save(const T& v, nlohmann::json& out, SaveContext& ctx) {
        out = nlohmann::json::object();
        SaveFields(TypeOf<T>(), &v, out, ctx);
    }
    static bool Load(T& v, const nlohmann::json& in, LoadContext& ctx) {
        if (!in.is_object()) return ctx.Fail("expected an object for " + std::string(T::kTypeName));
        return LoadFields(TypeOf<T>(), &v, in, ctx);
    }
};

template <class T>
bool Serializer<Handle<T>>::Load(Handle<T>& h, const nlohmann::json& j, LoadContext& c) {
    if constexpr (kIsObject) return detail::LoadRef(*h.IdSlot(), j, c, nullptr);
    else return detail::LoadRef(*h.IdSlot(), j, c, &TypeOf<T>());
}

}  // namespace eng

// Inside a component class: names it, declares its base and its type description.
#define ENG_COMPONENT(Type, Base)                                                            \
public:                                                                                      \
    using Super = Base;                                                                      \
    static constexpr const char* kTypeName = #Type;                                          \
    const ::eng::TypeInfo& GetTypeInfo() const override { return ::eng::TypeOf<Type>(); }   \
                                                                                             \
public:

// Inside a plain data record (asset or nested field).
#define ENG_RECORD(Type)                            \
public:                                             \
    using Super = void;                             \
    static constexpr const char* kTypeName = #Type;
