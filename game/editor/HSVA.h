// A colour as hue, saturation, value and alpha, each 0 to 1 (hue a fraction of a full turn).
// The colour picker hands records around by reference and never changes one it has announced:
// every edit makes a new record, so a widget or swatch that keeps one keeps that colour.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "engine/core/Math.h"

namespace Tarvex::Visual::UI {

class HSVA {
public:
    float h = 0, s = 0, v = 0, a = 0;

    HSVA() = default;
    HSVA(float h, float s, float v, float a) : h(h), s(s), v(v), a(a) {}
    explicit HSVA(const eng::Color& c);
    // A record read from saved text: members missing from the JSON stay 0; nullopt when the
    // text is not a JSON object of numbers.
    static std::optional<HSVA> FromJson(std::string_view text);

    static std::tuple<float, float, float, float> ColorToHSVA(const eng::Color& c);
    std::string ToJSon() const;
    // The opaque colour of h, s and v (the record's own alpha is not used).
    eng::Color HSVAToColor() const;
    std::string ToString() const;
};

using HSVARef = std::shared_ptr<const HSVA>;
inline HSVARef MakeHSVA(const HSVA& v) { return std::make_shared<const HSVA>(v); }

// "#RRGGBB" or "#RRGGBBAA" (hexadecimal, either case); nullopt for anything else.
std::optional<eng::Color> ParseHtmlColor(std::string_view text);
// "#RRGGBBAA", uppercase, each channel rounded to 0..255.
std::string ToHtmlRGBA(const eng::Color& c);
// Sum of the squared differences of the four channels.
float ColorDistance2(const eng::Color& x, const eng::Color& y);

}  // namespace Tarvex::Visual::UI
