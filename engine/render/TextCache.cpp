#include "engine/render/TextCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <functional>

namespace eng::render {

namespace {

// Uploads a surface as a white-with-coverage RGBA texture with mipmaps (labels in the world
// are seen shrunk).
GLuint UploadSurface(SDL_Surface* surface, int& width, int& height) {
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  if (!rgba) return 0;
  GLuint tex = 0;
  glGenTextures(1, &tex);
  glBindTexture(GL_TEXTURE_2D, tex);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba->pitch / 4);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rgba->w, rgba->h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               rgba->pixels);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glGenerateMipmap(GL_TEXTURE_2D);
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

size_t TextCache::Hash::operator()(const KeyView& k) const {
  size_t h = std::hash<std::string_view>{}(k.text);
  h ^= static_cast<size_t>(k.px) * 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
  h ^= static_cast<size_t>(k.outline) * 0xC2B2AE3D27D4EB4Full + (h << 6) + (h >> 2);
  return h;
}

TextCache::~TextCache() {
  for (auto& [key, e] : entries_) Release(e);
  entries_.clear();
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
  entries_.reserve(capacity_ + 1);
  return Status::Ok();
}

void TextCache::Release(Entry& e) {
  if (e.fill) glDeleteTextures(1, &e.fill);
  if (e.outline) glDeleteTextures(1, &e.outline);
  e.fill = e.outline = 0;
}

void TextCache::BeginFrame() {
  ++frame_;
  Trim();
}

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

int TextCache::Width(const std::string& text, int px) {
  if (!font_ || text.empty() || px <= 0) return 0;
  TTF_SetFontSize(font_, px);
  TTF_SetFontOutline(font_, 0);
  int w = 0, h = 0;
  if (TTF_SizeUTF8(font_, text.c_str(), &w, &h) != 0) return 0;
  return w;
}

bool TextCache::Rasterise(const std::string& text, int px, int outlinePx, Entry& out) {
  ++rasterisations_;
  const SDL_Color white{255, 255, 255, 255};
  TTF_SetFontSize(font_, px);
  TTF_SetFontOutline(font_, 0);
  SDL_Surface* fill = TTF_RenderUTF8_Blended(font_, text.c_str(), white);
  if (!fill) return false;
  out.fill = UploadSurface(fill, out.width, out.height);
  SDL_FreeSurface(fill);
  if (outlinePx > 0) {
    TTF_SetFontOutline(font_, outlinePx);
    if (SDL_Surface* ring = TTF_RenderUTF8_Blended(font_, text.c_str(), white)) {
      out.outline = UploadSurface(ring, out.outlineWidth, out.outlineHeight);
      out.outlinePx = outlinePx;
      SDL_FreeSurface(ring);
    }
    TTF_SetFontOutline(font_, 0);
  }
  return out.fill != 0;
}

const TextCache::Entry* TextCache::Get(const std::string& text, int px, int outlinePx) {
  if (!font_ || text.empty() || px <= 0) return nullptr;
  outlinePx = std::max(outlinePx, 0);
  auto it = entries_.find(KeyView{text, px, outlinePx});
  if (it == entries_.end()) {
    Entry e;
    if (!Rasterise(text, px, outlinePx, e)) {
      Release(e);
      return nullptr;
    }
    it = entries_.emplace(Key{text, px, outlinePx}, e).first;
    it->second.lastUse = frame_;
    Trim();
  }
  it->second.lastUse = frame_;
  return &it->second;
}

}  // namespace eng::render
