/*
 * Converts colours between the engine's RGBA form, HSVA records, JSON and hexadecimal text. The
 * functions share no state: each takes its input and returns a new value. The two text readers
 * answer nullopt for input they refuse, so a caller never receives a half-read colour, while the
 * writers produce text the readers accept.
 */
#include "game/editor/HSVA.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include <nlohmann/json.hpp>

namespace Tarvex::Visual::UI {

std::tuple<float, float, float, float> HSVA::ColorToHSVA(const eng::Color& c) {
    // The largest channel picks the sixth of the circle the hue is counted from: red 0, green 2,
    // blue 4. A grey has no spread and keeps hue 0.
    const float mx = std::max({c.r, c.g, c.b}), mn = std::min({c.r, c.g, c.b});
    const float d = mx - mn;
    float h = 0;
    if (d > 0) {
        if (mx == c.r) h = (c.g - c.b) / d / 6.0f;
        else if (mx == c.g) h = (2.0f + (c.b - c.r) / d) / 6.0f;
        else h = (4.0f + (c.r - c.g) / d) / 6.0f;
        // Hues between magenta and red come out negative under red: (1, 0, 0.5) gives -0.083,
        // which wraps to 0.917.
        if (h < 0) h += 1;
    }
    // Black has no largest channel to divide by, so its saturation is 0.
    const float s = mx > 0 ? d / mx : 0;
    return {h, s, mx, c.a};
}

HSVA::HSVA(const eng::Color& c) { std::tie(h, s, v, a) = ColorToHSVA(c); }

std::optional<HSVA> HSVA::FromJson(std::string_view text) {
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    HSVA out;
    for (auto [key, member] : {std::pair{"h", &out.h}, {"s", &out.s}, {"v", &out.v}, {"a", &out.a}}) {
        auto it = j.find(key);
        if (it == j.end()) continue;
        if (!it->is_number()) return std::nullopt;
        const double d = it->get<double>();
        // A number past a float's range would come out infinite.
        if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return std::nullopt;
        *member = static_cast<float>(d);
    }
    return out;
}

std::string HSVA::ToJSon() const {
    nlohmann::ordered_json j;
    j["h"] = h;
    j["s"] = s;
    j["v"] = v;
    j["a"] = a;
    return j.dump();
}

eng::Color HSVA::HSVAToColor() const {
    eng::Color c = eng::Color::FromHSV(h, s, v, 1);
    c.a = 1;
    return c;
}

std::string HSVA::ToString() const {
    char buf[128];
    std::snprintf(buf, sizeof buf, "(%g,%g,%g,%g)", h, s, v, a);
    return buf;
}

namespace {
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

std::optional<eng::Color> ParseHtmlColor(std::string_view text) {
    // The length check comes first because the indexing below relies on it.
    if (text.size() != 7 && text.size() != 9) return std::nullopt;
    if (text[0] != '#') return std::nullopt;
    float ch[4] = {0, 0, 0, 1};
    // Each step reads one digit pair: i = 0, 2, 4, and 6 only for the longer form, so alpha
    // otherwise stays 1. "80" gives 128 / 255, about 0.502.
    for (size_t i = 0; i + 1 < text.size(); i += 2) {
        const int hi = HexDigit(text[i + 1]), lo = HexDigit(text[i + 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        ch[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return eng::Color{ch[0], ch[1], ch[2], ch[3]};
}

std::string ToHtmlRGBA(const eng::Color& c) {
    // Clamping before rounding keeps each channel within two digits; 0.5 becomes 127.5, rounds to
    // 128 and prints as 80.
    auto byte = [](float x) { return static_cast<int>(std::lround(std::clamp(x, 0.0f, 1.0f) * 255.0f)); };
    char buf[16];
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b), byte(c.a));
    return buf;
}

float ColorDistance2(const eng::Color& x, const eng::Color& y) {
    const float dr = x.r - y.r, dg = x.g - y.g, db = x.b - y.b, da = x.a - y.a;
    return dr * dr + dg * dg + db * db + da * da;
}

}  // namespace Tarvex::Visual::UI
