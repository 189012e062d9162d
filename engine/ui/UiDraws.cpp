// UiSystem::BuildDraws: the visible UI as the renderer's overlay items.
#include <algorithm>
#include <cmath>

#include "engine/ui/Image.h"
#include "engine/ui/ShineEffect.h"
#include "engine/ui/UiLook.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace eng {

namespace {

// Hands out the next slot, reusing items left from the previous frame before growing. A reused
// item still holds its old values, so callers must set each field they rely on. Growth may move
// the vector, which invalidates references returned earlier.
render::UiDraw& NextItem(std::vector<render::UiDraw>& out, size_t& used) {
    if (used == out.size()) out.emplace_back();
    return out[used++];
}

Vec4 Faded(const Color& c, float alpha) { return {c.r, c.g, c.b, c.a * alpha}; }

// Counts UTF-8 characters by skipping continuation bytes (binary 10xxxxxx): a two-byte "é" adds 1.
size_t CodePoints(std::string_view s) {
    size_t n = 0;
    for (char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

render::TextAlign ToAlign(TextHAlign a) {
    switch (a) {
        case TextHAlign::Left: return render::TextAlign::Left;
        case TextHAlign::Right: return render::TextAlign::Right;
        default: return render::TextAlign::Centre;
    }
}

}  // namespace

// Without a measurer every character counts as 0.55 of the font size: 10 characters at size 36
// give 198.
float UiSystem::Measure(std::string_view text, float fontSize) const {
    if (measureText) return measureText(text, fontSize);
    return 0.55f * fontSize * static_cast<float>(CodePoints(text));
}

void UiSystem::BuildDraws(std::vector<render::UiDraw>& out, int windowW, int windowH) {
    RebuildTree();
    // At least 1, so the divisions below never see a zero screen size.
    const int sw = std::max(engine.app.screenWidth, 1), sh = std::max(engine.app.screenHeight, 1);
    const Vec2 windowScale(static_cast<float>(windowW) / static_cast<float>(sw),
                           static_cast<float>(windowH) / static_cast<float>(sh));
    const float wh = static_cast<float>(windowH);
    size_t used = 0;
    for (const UiNode& n : tree.Nodes()) {
        Graphic* g = n.graphic;
        if (!g || n.groups.alpha <= 0) continue;
        // An element wholly outside its clip rectangle produces no item.
        if (n.clipped && !n.clip.Overlaps(n.frame.ScreenBounds())) continue;
        if (auto* img = dynamic_cast<Image*>(g)) {
            const Vec4 colour = Faded(img->color, n.groups.alpha);
            const float fill = img->EffectiveFill();
            if (colour.a <= 0 || fill <= 0) continue;
            const Vec2 c = n.frame.toScreen.Apply(n.frame.rect.Centre());
            render::UiDraw& d = NextItem(out, used);
            d.kind = render::UiKind::Rect;
            // Screen y runs up from the bottom and window y down from the top. With a 1000 pixel
            // screen in a 500 pixel window, y 250 becomes 500 - 125 = 375.
            d.centre = {c.x * windowScale.x, wh - c.y * windowScale.y};
            d.size = n.frame.rect.size * n.frame.toScreen.Scale() * windowScale;
            d.rotationDeg = n.frame.toScreen.RotationDeg();
            d.colour = colour;
            d.spriteId = img->SpriteId(spriteLoader);
            d.fillAmount = fill;
            // The slot may have held a text line last frame, so the text fields are reset.
            d.text.clear();
            d.outlinePx = 0;
            d.fontId = 0;
            // Must follow the spriteId assignment, because slicing is dropped for an item without
            // a sprite.
            SetSlicing(*img, n.frame.toScreen.Scale().y * windowScale.y, d);
            // Emitted right after its image, so the band comes later in the list than the picture
            // it covers.
            if (const ShineEffect* shine = img->gameObject->GetComponent<ShineEffect>()) EmitShine(*shine, d, out, used, n.groups.alpha);
        } else if (dynamic_cast<Text*>(g)) {
            EmitText(n, out, used, windowScale, wh);
        }
    }
    // Drops items left over from a longer previous frame.
    out.resize(used);
}

// The shine band across an image: a bright strip of the image's height, its centre moving from
// just before the left edge (factor 0) to just past the right edge (factor 1), cut to the image.
void UiSystem::EmitShine(const ShineEffect& shine, const render::UiDraw& image, std::vector<render::UiDraw>& out, size_t& used,
                         float alpha) {
    if (!shine.IsActiveAndEnabled() || shine.effectFactor <= 0 || shine.effectFactor >= 1) return;
    const render::UiDraw base = image;  // `out` may grow under the reference
    // The floor of 0.01 keeps a band with some width even when the width field is zero or
    // negative.
    const float w = base.size.x, band = std::max(shine.width, 0.01f) * w;
    // Measured from the image's centre. With w 200 and band 50, the centre runs from -125 at
    // factor 0 through 0 at 0.5 to 125 at factor 1.
    const float centre = -0.5f * w - 0.5f * band + shine.effectFactor * (w + band);
    // Cuts the band to the image: in the same example, factor 0.1 puts the centre at -100, so the
    // span -125 to -75 becomes -100 to -75.
    const float x0 = std::max(centre - 0.5f * band, -0.5f * w), x1 = std::min(centre + 0.5f * band, 0.5f * w);
    if (x1 <= x0) return;
    const float mid = 0.5f * (x0 + x1);
    const float rad = base.rotationDeg * 3.14159265f / 180.0f;
    render::UiDraw& d = NextItem(out, used);
    d = base;
    // Moves along the image's own rotated x axis. The sine is negated because window y points down
    // while the angle is counter-clockwise: at 90 degrees a positive mid moves the strip up.
    d.centre = base.centre + glm::vec2(std::cos(rad), -std::sin(rad)) * mid;
    d.size = {x1 - x0, base.size.y};
    d.colour = Faded(shine.color, alpha);
    // The copied item carries the image's sprite, fill and borders; these are overridden to leave
    // a plain rectangle.
    d.spriteId = -1;
    d.fillAmount = 1;
    d.border = {0, 0, 0, 0};
}

float UiSystem::BreakLines(std::string_view s, float fontSize, float width, bool wrapping) {
    // Lines as [begin, end) ranges of the text: explicit breaks, then greedy word wrapping.
    lines.clear();
    float widest = 0;
    // The <= gives an empty text one empty line, and a text ending in a line break a last empty
    // line.
    for (size_t para = 0; para <= s.size();) {
        size_t paraEnd = s.find('\n', para);
        if (paraEnd == std::string_view::npos) paraEnd = s.size();
        size_t lineStart = para, lineEnd = para;
        for (size_t i = para; i < paraEnd;) {
            size_t wordEnd = s.find(' ', i);
            if (wordEnd == std::string_view::npos || wordEnd > paraEnd) wordEnd = paraEnd;
            // Wraps only when the line already holds a word, so a single word wider than the
            // rectangle stays whole and overflows.
            if (wrapping && lineEnd > lineStart && Measure(s.substr(lineStart, wordEnd - lineStart), fontSize) > width) {
                // The line ends at its last word, leaving out the spaces at the break. If five
                // characters fit, "aa bb cc" becomes [0, 5) and [6, 8).
                lines.emplace_back(lineStart, lineEnd);
                widest = std::max(widest, Measure(s.substr(lineStart, lineEnd - lineStart), fontSize));
                lineStart = i;
            }
            lineEnd = wordEnd;
            i = wordEnd;
            while (i < paraEnd && s[i] == ' ') ++i;
        }
        lines.emplace_back(lineStart, lineEnd);
        widest = std::max(widest, Measure(s.substr(lineStart, lineEnd - lineStart), fontSize));
        para = paraEnd + 1;
    }
    return widest;
}

// Tries sizes by laying the text out with BreakLines, which overwrites the shared lines; a cached
// answer leaves them untouched.
float UiSystem::DrawnFontSize(Text& t, Vec2 rectSize) {
    if (!t.resizeTextForBestFit || t.text.empty()) return t.fontSize;
    Text::FitCache& fit = t.fit;
    if (fit.rect == rectSize && fit.text == t.text) return fit.size;
    // The minimum is at least 1 but never above fontSize, so best fit cannot enlarge a text.
    const float smallest = std::min(t.fontSize, std::max(t.resizeTextMinSize, 1.0f));
    // Used when no larger size fits; the minimum itself is not tested. From 36.5 the sizes tried
    // are 36.5, 36, 35 and so on.
    float chosen = smallest;
    // The set size first, then whole reference pixels down to the minimum.
    for (float size = t.fontSize; size > smallest; size = std::ceil(size) - 1) {
        const float widest = BreakLines(t.text, size, rectSize.x, t.wrapping);
        const float height = size * t.lineSpacing * static_cast<float>(lines.size());
        if (widest <= rectSize.x && height <= rectSize.y) {
            chosen = size;
            break;
        }
    }
    fit.text = t.text;
    fit.rect = rectSize;
    fit.size = chosen;
    return chosen;
}

// Emits one item per non-empty line. The caller has already checked that the node's graphic is a
// Text.
void UiSystem::EmitText(const UiNode& n, std::vector<render::UiDraw>& out, size_t& used, Vec2 windowScale, float windowH) {
    Text& t = static_cast<Text&>(*n.graphic);
    const int fontId = t.FontId(fontLoader);
    const Color face{t.color.r * t.faceColor.r, t.color.g * t.faceColor.g, t.color.b * t.faceColor.b,
                     t.color.a * t.faceColor.a};
    const Vec4 colour = Faded(face, n.groups.alpha);
    if (t.text.empty() || colour.a <= 0 || t.fontSize <= 0) return;

    const UiRect r = n.frame.rect;
    const std::string_view s = t.text;
    const float fontSize = DrawnFontSize(t, r.size);
    // Needed even after best fit, since lines may hold a size that was tried and rejected, or
    // another text's layout.
    BreakLines(s, fontSize, r.size.x, t.wrapping);

    const float lineHeight = fontSize * t.lineSpacing;
    // Two lines at size 36 and spacing 1.2 make a block of 86.4, so a middle-aligned text starts
    // 43.2 above the centre.
    const float block = lineHeight * static_cast<float>(lines.size());
    float top = r.Max().y;  // local y of the first line's top
    if (t.verticalAlignment == TextVAlign::Middle) top = r.Centre().y + block * 0.5f;
    else if (t.verticalAlignment == TextVAlign::Bottom) top = r.min.y + block;
    const Vec2 scale = n.frame.toScreen.Scale();
    const float fontPx = fontSize * scale.y * windowScale.y;
    for (size_t i = 0; i < lines.size(); ++i) {
        const auto [b, e] = lines[i];
        // An empty line draws nothing but still takes its height, because i sets the position of
        // the lines after it.
        if (e <= b) continue;
        const Vec2 local(r.Centre().x, top - (static_cast<float>(i) + 0.5f) * lineHeight);
        const Vec2 c = n.frame.toScreen.Apply(local);
        render::UiDraw& d = NextItem(out, used);
        d.kind = render::UiKind::Text;
        d.centre = {c.x * windowScale.x, windowH - c.y * windowScale.y};
        // Each item spans the full rectangle width, which leaves horizontal alignment to the
        // renderer.
        d.size = Vec2(r.size.x, lineHeight) * scale * windowScale;
        d.rotationDeg = n.frame.toScreen.RotationDeg();
        d.colour = colour;
        d.spriteId = -1;
        d.fillAmount = 1;
        d.text.assign(s.substr(b, e - b));
        d.fontPx = fontPx;
        d.align = ToAlign(t.horizontalAlignment);
        d.outlineColour = Faded(t.outlineColor, n.groups.alpha);
        // A fraction of the drawn size: 0.1 at 40 pixels gives a 4 pixel outline.
        d.outlinePx = t.outlineWidth > 0 ? t.outlineWidth * fontPx : 0;
        d.fontId = fontId;
        d.border = {0, 0, 0, 0};
        SetTextShadow(t, fontPx, n.groups.alpha, d);
    }
}

}  // namespace eng
