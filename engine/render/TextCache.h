// TextCache: rasterises text with SDL2_ttf into GL textures and keeps them keyed by
// (text, pixel size, outline width, font), so a label drawn every frame is rasterised once.
// Font 0 is the one opened first; AddFont opens more (a font with the Chinese and Japanese
// glyphs, say) and gives their ids. The cache
// is bounded: past its capacity the least recently used entries are dropped, but never one used
// in the current frame (its texture may still be queued for drawing). Lookups of cached text do
// not allocate.
#pragma once

#include "engine/render/Gl.h"
#include "engine/render/Status.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace eng::render {

class TextCache {
 public:
  // One rasterised text: a white fill texture (alpha = coverage) and, with an outline, a
  // larger white outline texture to be drawn under it, offset by -outlinePx on both axes.
  struct Entry {
    GLuint fill = 0;
    int width = 0, height = 0;
    GLuint outline = 0;
    int outlineWidth = 0, outlineHeight = 0;
    int outlinePx = 0;
    std::uint64_t lastUse = 0;
  };

  TextCache() = default;
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  Status Open(const std::string& fontPath, size_t capacity);
  // Another font, by file path: its id for Get, or -1 when it does not open. Opening one path
  // twice gives the same id.
  int AddFont(const std::string& fontPath);
  // Marks the start of a frame and trims entries left over from earlier frames.
  void BeginFrame();
  // nullptr for empty text or a rasterisation failure.
  // An unknown font id draws with font 0.
  const Entry* Get(const std::string& text, int px, int outlinePx, int font = 0);
  // The width in pixels of one line of text at a pixel size in the default font, without
  // rasterising it (0 when closed). Widths are remembered: text that fits its box is measured
  // word by word every frame, and the font library forgets its glyphs at each change of size.
  int Width(const std::string& text, int px);

  // The size to rasterise text at when it is drawn at px: exact for small text, else the next
  // step up a ladder of eighth-octaves, so text whose size is animated (a message popping in)
  // reuses a few textures drawn scaled instead of rasterising a new one every frame.
  static int RasterSize(float px);

  size_t Size() const { return entries_.size(); }
  size_t Capacity() const { return capacity_; }
  std::uint64_t Rasterisations() const { return rasterisations_; }

 private:
  struct KeyView {
    std::string_view text;
    int px;
    int outline;
    int font;
  };
  struct Key {
    std::string text;
    int px;
    int outline;
    int font;
    operator KeyView() const { return {text, px, outline, font}; }
  };
  struct Hash {
    using is_transparent = void;
    size_t operator()(const KeyView& k) const;
    size_t operator()(const Key& k) const { return (*this)(KeyView(k)); }
  };
  struct Equal {
    using is_transparent = void;
    bool operator()(const KeyView& a, const KeyView& b) const {
      return a.px == b.px && a.outline == b.outline && a.font == b.font && a.text == b.text;
    }
  };

  bool Rasterise(TTF_Font* font, const std::string& text, int px, int outlinePx, Entry& out);
  void Trim();
  static void Release(Entry& e);

  TTF_Font* font_ = nullptr;
  std::vector<TTF_Font*> extraFonts_;  // ids 1, 2, ...
  std::vector<std::string> extraPaths_;
  size_t capacity_ = 256;
  std::uint64_t frame_ = 1;
  std::uint64_t rasterisations_ = 0;
  std::unordered_map<Key, Entry, Hash, Equal> entries_;
  std::unordered_map<Key, int, Hash, Equal> widths_;  // bounded: cleared when it outgrows the capacity
};

}  // namespace eng::render
