/*
 * Turns text into GL textures and measures it, remembering both results. Open must succeed first;
 * until then lookups return nothing. Get looks for an entry under text, size, outline and font,
 * and on a miss renders it through SDL_ttf, uploads fill and outline with their mipmaps, and trims
 * the cache. The frame counter that BeginFrame advances is stamped on entries as they are used,
 * and it decides which ones may be dropped. GL work happens in Get, BeginFrame and the destructor,
 * so those need the context current.
 */
#include "engine/render/TextCache.h"

#include <cmath>

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

namespace eng::render {

namespace {

// Halves an RGBA image to the next mipmap level's size (GL's: halved, rounded down, at least 1),
// averaging each 2x2.
void HalveRGBA(const std::vector<std::uint8_t>& src, int w, int h, std::vector<std::uint8_t>& dst, int& dw, int& dh) {
  dw = std::max(1, w / 2);
  dh = std::max(1, h / 2);
  dst.resize(static_cast<size_t>(dw) * dh * 4);
  for (int y = 0; y < dh; ++y)
    for (int x = 0; x < dw; ++x) {
      // The clamps matter only when a side is already 1 pixel: both samples then read the same
      // column or row. With an odd side the last one is left out, so width 5 becomes 2 and reads
      // columns 0 to 3.
      const int x0 = std::min(2 * x, w - 1), x1 = std::min(2 * x + 1, w - 1);
      const int y0 = std::min(2 * y, h - 1), y1 = std::min(2 * y + 1, h - 1);
      for (int c = 0; c < 4; ++c) {
        const auto at = [&](int px, int py) { return static_cast<int>(src[(static_cast<size_t>(py) * w + px) * 4 + c]); };
        // Adding 2 before dividing by 4 rounds to nearest: a sum of 10 gives 3, not 2.
        dst[(static_cast<size_t>(y) * dw + x) * 4 + c] = static_cast<std::uint8_t>((at(x0, y0) + at(x1, y0) + at(x0, y1) + at(x1, y1) + 2) / 4);
      }
    }
}

// Uploads a surface as a white-with-coverage RGBA texture with mipmaps (labels in the world
// are seen shrunk). The smaller levels are made here rather than by the driver: a software
// driver draws them, which makes it finish the frame queued so far first, and text appears
// in the middle of a frame.
GLuint UploadSurface(SDL_Surface* surface, int& width, int& height) {
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  if (!rgba) return 0;
  GLuint tex = 0;
  glGenTextures(1, &tex);
  glBindTexture(GL_TEXTURE_2D, tex);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  std::vector<std::uint8_t> level(static_cast<size_t>(rgba->w) * rgba->h * 4), next;
  // Rows are copied one at a time because the surface's pitch may be larger than its row of
  // pixels, while the upload and HalveRGBA expect them tightly packed.
  for (int y = 0; y < rgba->h; ++y)
    std::memcpy(&level[static_cast<size_t>(y) * rgba->w * 4], static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                static_cast<size_t>(rgba->w) * 4);
  int w = rgba->w, h = rgba->h;
  // The chain must reach 1x1, or the texture is incomplete for the mipmapped filter set below. A
  // 5x2 image uploads as 5x2, 2x1 and 1x1.
  for (int i = 0;; ++i) {
    glTexImage2D(GL_TEXTURE_2D, i, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, level.data());
    if (w == 1 && h == 1) break;
    int nw = 0, nh = 0;
    HalveRGBA(level, w, h, next, nw, nh);
    level.swap(next);
    w = nw;
    h = nh;
  }
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  width = rgba->w;
  height = rgba->h;
  SDL_FreeSurface(rgba);
  return tex;
}

}  // namespace

// Stored keys and allocation-free views both hash through here, so they agree. A field mixed in
// here must also be compared in Equal, or equal keys could land in different buckets.
size_t TextCache::Hash::operator()(const KeyView& k) const {
  size_t h = std::hash<std::string_view>{}(k.text);
  h ^= static_cast<size_t>(k.px) * 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
  h ^= static_cast<size_t>(k.outline) * 0xC2B2AE3D27D4EB4Full + (h << 6) + (h >> 2);
  h ^= static_cast<size_t>(k.font) * 0x165667B19E3779F9ull + (h << 6) + (h >> 2);
  return h;
}

// Textures need the GL context still current, and fonts must be closed before TTF_Quit. Extra
// fonts exist only if the first one opened, so the single TTF_Quit covers them.
TextCache::~TextCache() {
  for (auto& [key, e] : entries_) Release(e);
  entries_.clear();
  for (TTF_Font* f : extraFonts_)
    if (f) TTF_CloseFont(f);
  extraFonts_.clear();
  if (font_) {
    TTF_CloseFont(font_);
    TTF_Quit();
  }
}

Status TextCache::Open(const std::string& fontPath, size_t capacity) {
  if (font_) return Status::Fail("text: font already open");
  // TTF_Init is counted: each successful call is paired with the TTF_Quit in the destructor.
  if (TTF_Init() != 0) return Status::Fail(std::string("text: ") + TTF_GetError());
  font_ = TTF_OpenFont(fontPath.c_str(), 24);
  if (!font_) {
    std::string why = TTF_GetError();
    TTF_Quit();
    return Status::Fail(fontPath + ": cannot open font: " + why);
  }
  capacity_ = std::max<size_t>(capacity, 1);
  // One more than the capacity, because Get inserts the new entry before it trims.
  entries_.reserve(capacity_ + 1);
  return Status::Ok();
}

void TextCache::Release(Entry& e) {
  if (e.fill) glDeleteTextures(1, &e.fill);
  if (e.outline) glDeleteTextures(1, &e.outline);
  e.fill = e.outline = 0;
}

// The counter moves first, so entries last used in the previous frame can already be dropped by
// this Trim.
void TextCache::BeginFrame() {
  ++frame_;
  Trim();
}

// Drops the entry with the smallest lastUse until the cache fits, scanning the whole map for each
// one. A frame that uses more texts than the capacity leaves the cache over its limit until a
// later Trim.
void TextCache::Trim() {
  while (entries_.size() > capacity_) {
    auto oldest = entries_.end();
    for (auto it = entries_.begin(); it != entries_.end(); ++it)
      if (it->second.lastUse < frame_ && (oldest == entries_.end() || it->second.lastUse < oldest->second.lastUse))
        oldest = it;
    if (oldest == entries_.end()) return;  // everything is in use this frame
    Release(oldest->second);
    entries_.erase(oldest);
  }
}

// The id is the position in the list plus one, since 0 is the default font. A path that fails is
// stored with a null font: it is not tried again, yet it takes up its number, so if the second
// path fails the third gets id 3.
int TextCache::AddFont(const std::string& fontPath) {
  if (!font_ || fontPath.empty()) return -1;
  for (size_t i = 0; i < extraPaths_.size(); ++i)
    if (extraPaths_[i] == fontPath) return extraFonts_[i] ? static_cast<int>(i) + 1 : -1;
  TTF_Font* f = TTF_OpenFont(fontPath.c_str(), 24);
  extraPaths_.push_back(fontPath);
  extraFonts_.push_back(f);
  return f ? static_cast<int>(extraFonts_.size()) : -1;
}

int TextCache::Width(const std::string& text, int px) {
  if (!font_ || text.empty() || px <= 0) return 0;
  if (auto it = widths_.find(KeyView{text, px, 0, 0}); it != widths_.end()) return it->second;
  TTF_SetFontSize(font_, px);
  TTF_SetFontOutline(font_, 0);
  int w = 0, h = 0;
  if (TTF_SizeUTF8(font_, text.c_str(), &w, &h) != 0) return 0;
  // Everything is forgotten at once instead of tracking use: with a capacity of 256 this happens
  // at 2048 widths.
  if (widths_.size() >= capacity_ * 8) widths_.clear();
  widths_.emplace(Key{text, px, 0, 0}, w);
  return w;
}

int TextCache::RasterSize(float px) {
  constexpr int kExactUpTo = 24;
  const int exact = static_cast<int>(std::lround(px));
  if (exact <= kExactUpTo) return exact;
  // For 30 px, 8 * log2(30 / 24) is about 2.58, so step 3, and 24 * 2^(3/8) is about 31.1, giving
  // 32. The small subtractions stop float error from pushing an exact step up by one: 48 stays 48.
  const float step = std::ceil(8.0f * std::log2(px / kExactUpTo) - 1e-3f);
  return static_cast<int>(std::ceil(kExactUpTo * std::exp2(step / 8.0f) - 1e-3f));
}

bool TextCache::Rasterise(TTF_Font* font, const std::string& text, int px, int outlinePx, Entry& out) {
  ++rasterisations_;
  const SDL_Color white{255, 255, 255, 255};
  TTF_SetFontSize(font, px);
  TTF_SetFontOutline(font, 0);
  SDL_Surface* fill = TTF_RenderUTF8_Blended(font, text.c_str(), white);
  if (!fill) return false;
  out.fill = UploadSurface(fill, out.width, out.height);
  SDL_FreeSurface(fill);
  // A failed outline does not fail the text: the entry keeps its fill and its outline stays 0.
  if (outlinePx > 0) {
    TTF_SetFontOutline(font, outlinePx);
    if (SDL_Surface* ring = TTF_RenderUTF8_Blended(font, text.c_str(), white)) {
      out.outline = UploadSurface(ring, out.outlineWidth, out.outlineHeight);
      out.outlinePx = outlinePx;
      SDL_FreeSurface(ring);
    }
    TTF_SetFontOutline(font, 0);
  }
  return out.fill != 0;
}

const TextCache::Entry* TextCache::Get(const std::string& text, int px, int outlinePx, int font) {
  if (!font_ || text.empty() || px <= 0) return nullptr;
  outlinePx = std::max(outlinePx, 0);
  // Settled before the lookup, so unknown or unopened ids share the entries of font 0 instead of
  // duplicating them.
  if (font < 0 || font > static_cast<int>(extraFonts_.size()) || (font > 0 && !extraFonts_[static_cast<size_t>(font) - 1])) font = 0;
  auto it = entries_.find(KeyView{text, px, outlinePx, font});
  if (it == entries_.end()) {
    Entry e;
    TTF_Font* use = font == 0 ? font_ : extraFonts_[static_cast<size_t>(font) - 1];
    // Failures are not remembered, so the same text is tried again at the next call.
    if (!Rasterise(use, text, px, outlinePx, e)) {
      Release(e);
      return nullptr;
    }
    it = entries_.emplace(Key{text, px, outlinePx, font}, e).first;
    // Stamped before Trim: with its initial 0 the new entry would look like the oldest, be erased,
    // and leave the iterator dangling.
    it->second.lastUse = frame_;
    Trim();
  }
  it->second.lastUse = frame_;
  // Map elements do not move on a rehash, and Trim spares entries used in this frame, so the
  // pointer holds at least until the next BeginFrame.
  return &it->second;
}

}  // namespace eng::render
