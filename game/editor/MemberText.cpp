/*
 * Turns one reflected field of a component into text and typed text back into numbers, with JSON
 * as the step between. FieldText reads the field through ReadField and picks a text form by the
 * field's kind, using FloatText, VectorText and ToVec4. The parse functions go the other way and
 * accept only a complete number, so half-typed input yields nullopt instead of a partial value.
 * Nothing here keeps state, so the calls can come in any order.
 */
#include "game/editor/MemberText.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "game/editor/HSVA.h"

namespace Tarvex::Analysis {

nlohmann::json ReadField(const eng::FieldInfo& f, const eng::Component& c) {
    nlohmann::json j;
    eng::SaveContext ctx;
    f.save(static_cast<const void*>(&c), j, ctx);
    return j;
}

bool WriteField(const eng::FieldInfo& f, eng::Component& c, const nlohmann::json& value) {
    eng::LoadContext ctx;
    return f.load(static_cast<void*>(&c), value, ctx);
}

// Narrows to float first, so the shortest form is chosen for float precision: a float 0.1 widened
// to double gives "0.1", not "0.10000000149".
std::string FloatText(double v) {
    char buf[64];
    const float f = static_cast<float>(v);
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, f, std::chars_format::fixed);
    if (ec != std::errc()) return "0";
    std::string s(buf, end);
    // Negative zero would print as "-0", so it is shown as plain zero.
    return s == "-0" ? "0" : s;
}

std::string VectorText(const eng::Vec4& v, int dimension) {
    std::string out = "(";
    for (int i = 0; i < dimension; ++i) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(v[i]));
        if (i) out += ", ";
        out += buf;
    }
    return out + ")";
}

namespace {
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}
}  // namespace

std::optional<double> ParseFloat(std::string_view text) {
    text = Trim(text);
    // from_chars takes no leading plus sign, so one is removed here.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The end check refuses trailing characters such as "1.5x"; the isfinite check is needed
    // because from_chars also reads "inf" and "nan".
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<long long> ParseInt(std::string_view text) {
    text = Trim(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    long long v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // A number too large for long long sets ec, so it is refused rather than clamped.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return v;
}

int VectorDimension(eng::FieldKind kind) {
    switch (kind) {
        case eng::FieldKind::Vec2: return 2;
        case eng::FieldKind::Vec3: return 3;
        case eng::FieldKind::Vec4: return 4;
        default: return 0;
    }
}

eng::Vec4 ToVec4(const nlohmann::json& j) {
    eng::Vec4 v{0, 0, 0, 0};
    if (!j.is_array()) return v;
    // Missing or non-numeric entries stay 0, and entries past the fourth are ignored: [1, 2]
    // becomes (1, 2, 0, 0).
    for (size_t i = 0; i < j.size() && i < 4; ++i)
        if (j[i].is_number()) v[static_cast<int>(i)] = j[i].get<float>();
    return v;
}

std::string FieldText(const eng::FieldInfo& f, const eng::Component& c) {
    const nlohmann::json j = ReadField(f, c);
    switch (f.kind) {
        case eng::FieldKind::Bool: return j.is_boolean() && j.get<bool>() ? "True" : "False";
        case eng::FieldKind::Int: return j.is_number() ? std::to_string(j.get<long long>()) : "0";
        case eng::FieldKind::Float:
        case eng::FieldKind::Double: return j.is_number() ? FloatText(j.get<double>()) : "0";
        case eng::FieldKind::String:
        case eng::FieldKind::Enum: return j.is_string() ? j.get<std::string>() : j.dump();
        case eng::FieldKind::Vec2:
        case eng::FieldKind::Vec3:
        case eng::FieldKind::Vec4: return VectorText(ToVec4(j), VectorDimension(f.kind));
        case eng::FieldKind::Color: {
            const eng::Vec4 v = ToVec4(j);
            return Visual::UI::ToHtmlRGBA({v[0], v[1], v[2], v[3]});
        }
        default: return j.dump();
    }
}

}  // namespace Tarvex::Analysis
