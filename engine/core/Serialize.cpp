/*
 * Reads JSON into reference, rotation, colour and big-integer fields, and writes object ids as
 * reference strings. A loader that meets a bad value calls LoadContext::Fail and returns its
 * false, so the problem travels up the call chain as a plain bool while the text stays in the
 * context. References starting with '#' are queued as fixups rather than resolved here, whereas
 * '@' references are decoded on the spot. The strings built by ObjectRef and ComponentRef are the
 * ones LoadRef parses, so both sides must change together.
 */
#include "engine/core/Serialize.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "engine/core/Engine.h"

namespace eng {

// The first problem wins; later calls leave its text alone. Where() is read now, so call this
// while the path of the bad value is still on the stack.
bool LoadContext::Fail(const std::string& problem) {
    if (error.empty()) error = file + ": " + Where() + ": " + problem;
    return false;
}

// List indices carry their own bracket and take no dot: {"Player", "items", "[2]"} becomes
// "Player.items[2]".
std::string LoadContext::Where() const {
    std::string w;
    for (const std::string& part : where) {
        if (!w.empty() && part[0] != '[') w += '.';
        w += part;
    }
    return w.empty() ? "(top)" : w;
}

std::string SaveContext::ObjectRef(ObjectId id) const {
    // An id that no longer resolves gives an empty string, which the Handle serializer writes as
    // null.
    Object* o = ResolveObject(id);
    if (!o) return {};
    if (localIds)
        if (auto it = localIds->find(id); it != localIds->end()) return "#" + it->second;
    return "@" + std::to_string(id.index) + ":" + std::to_string(id.generation);
}

std::string SaveContext::ComponentRef(ObjectId id) const {
    // The cast gives null both for a dead id and for an object that is not a component.
    auto* c = dynamic_cast<Component*>(ResolveObject(id));
    if (!c) return {};
    if (localIds)
        if (auto it = localIds->find(c->gameObject->GetInstanceId()); it != localIds->end()) {
            // localIds is keyed by game object, so a component is named by its owner plus its
            // position in the owner's list: "#7/2" is the third component of object 7. Reordering
            // components changes what such a reference means.
            const auto& list = c->gameObject->Components();
            for (size_t i = 0; i < list.size(); ++i)
                if (list[i].get() == c) return "#" + it->second + "/" + std::to_string(i);
        }
    return "@" + std::to_string(id.index) + ":" + std::to_string(id.generation);
}

namespace detail {

// Elements are stored as they pass, so a failure at [2] leaves out[0] and out[1] already
// overwritten.
bool LoadFloats(float* out, int n, const nlohmann::json& j, LoadContext& c) {
    if (!j.is_array() || static_cast<int>(j.size()) != n) return c.Fail("expected a list of " + std::to_string(n) + " numbers");
    for (int i = 0; i < n; ++i) {
        const nlohmann::json& e = j[static_cast<size_t>(i)];
        if (!e.is_number()) return c.Fail("expected a list of " + std::to_string(n) + " numbers");
        // Checked as a double, before narrowing: 1e39 is finite here but above the float maximum
        // of about 3.4e38.
        double d = e.get<double>();
        // Past the float range a coordinate would be infinite, and everything it touches NaN.
        if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max()))
            return c.Fail("number out of range at [" + std::to_string(i) + "]: " + e.dump());
        out[i] = static_cast<float>(d);
    }
    return true;
}

bool LoadRef(ObjectId& slot, const nlohmann::json& j, LoadContext& c, const TypeInfo* componentType) {
    if (j.is_null()) {
        slot = {};
        return true;
    }
    if (!j.is_string()) return c.Fail("expected a reference (\"#id\") or null");
    const std::string s = j.get<std::string>();
    if (s.size() > 1 && s[0] == '#') {
        // The slot keeps its old value until the fixup is applied, and must not move in memory
        // before then. The path is copied because the caller pops it after this returns.
        c.fixups.push_back({&slot, s.substr(1), componentType, c.Where()});
        return true;
    }
    if (s.size() > 1 && s[0] == '@') {
        char* end = nullptr;
        // Parsing stops at the colon, and the second number starts just past it: "@12:3" gives
        // index 12, generation 3.
        unsigned long idx = std::strtoul(s.c_str() + 1, &end, 10);
        if (*end != ':') return c.Fail("malformed reference '" + s + "'");
        unsigned long gen = std::strtoul(end + 1, nullptr, 10);
        slot = {static_cast<uint32_t>(idx), static_cast<uint32_t>(gen)};
        return true;
    }
    return c.Fail("malformed reference '" + s + "'");
}

}  // namespace detail

bool Serializer<Quat>::Load(Quat& q, const nlohmann::json& j, LoadContext& c) {
    // The element count alone picks the form: three are Euler angles, four a quaternion.
    if (j.is_array() && j.size() == 3) {
        Vec3 e;
        if (!detail::LoadFloats(&e[0], 3, j, c)) return false;
        q = EulerToQuat(e);
        return true;
    }
    float v[4];
    if (!j.is_array() || j.size() != 4) return c.Fail("expected Euler angles [x, y, z] or a quaternion [x, y, z, w]");
    if (!detail::LoadFloats(v, 4, j, c)) return false;
    // Normalised in double: a tiny or huge quaternion still names its rotation, a zero one none.
    double len = std::sqrt(double(v[0]) * v[0] + double(v[1]) * v[1] + double(v[2]) * v[2] + double(v[3]) * v[3]);
    if (!(len > 0) || !std::isfinite(len)) return c.Fail("a quaternion of length 0 is no rotation");
    // The file puts w last but this constructor takes it first, hence v[3] in front: [0, 0, 0, 2]
    // has length 2 and becomes Quat(1, 0, 0, 0).
    q = Quat(static_cast<float>(v[3] / len), static_cast<float>(v[0] / len), static_cast<float>(v[1] / len), static_cast<float>(v[2] / len));
    return true;
}

bool Serializer<Color>::Load(Color& v, const nlohmann::json& j, LoadContext& c) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        // strtoul alone would also take a sign or spaces after the '#'.
        bool hex = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                   std::all_of(s.begin() + 1, s.end(), [](char ch) { return std::isxdigit(static_cast<unsigned char>(ch)) != 0; });
        if (hex) {
            char* end = nullptr;
            unsigned long x = std::strtoul(s.c_str() + 1, &end, 16);
            if (*end == '\0') {
                // Six digits carry no alpha, so an opaque one is appended: FF8000 becomes
                // FF8000FF, and both forms share the unpacking below.
                if (s.size() == 7) x = (x << 8) | 0xFF;
                v = {((x >> 24) & 0xFF) / 255.0f, ((x >> 16) & 0xFF) / 255.0f, ((x >> 8) & 0xFF) / 255.0f, (x & 0xFF) / 255.0f};
                return true;
            }
        }
        return c.Fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
    }
    if (j.is_array() && j.size() == 3) {
        float f[3];
        if (!detail::LoadFloats(f, 3, j, c)) return false;
        v = {f[0], f[1], f[2], 1};
        return true;
    }
    float f[4];
    if (!j.is_array() || j.size() != 4) return c.Fail("expected a colour [r, g, b, a]");
    if (!detail::LoadFloats(f, 4, j, c)) return false;
    v = {f[0], f[1], f[2], f[3]};
    return true;
}

bool Serializer<mpz_class>::Load(mpz_class& v, const nlohmann::json& j, LoadContext& c) {
    // Tested before the signed case because the library also counts unsigned values as integers,
    // and one above the int64_t maximum would not survive that path. Text carries all 64 bits even
    // where long has 32.
    if (j.is_number_unsigned()) {
        v = mpz_class(std::to_string(j.get<uint64_t>()));
        return true;
    }
    if (j.is_number_integer()) {
        v = mpz_class(std::to_string(j.get<int64_t>()));
        return true;
    }
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        size_t start = (!s.empty() && s[0] == '-') ? 1 : 0;
        // Needs at least one digit after the optional minus, so "" and "-" are refused, as are
        // "+5" and "1 000".
        bool digits = s.size() > start;
        for (size_t i = start; i < s.size(); ++i) digits = digits && s[i] >= '0' && s[i] <= '9';
        if (digits) {
            v.set_str(s, 10);
            return true;
        }
    }
    return c.Fail("expected a whole number (decimal text)");
}

}  // namespace eng
