// Image: an RGBA8 picture in memory (rows top to bottom) and its PNG file form. The renderer
// loads textures through it and writes screenshots with it; tests use it to read them back.
#pragma once

#include "engine/render/Status.h"

#include <cstdint>
#include <string>
#include <vector>

namespace eng::render {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // width * height * 4 bytes

  // The four channels of pixel (x, y); the caller keeps x and y inside the image.
  const std::uint8_t* At(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

// Reads any PNG (grey, palette, RGB, with or without alpha) into RGBA8.
Status LoadPNG(const std::string& path, Image& out);

// Writes an RGB PNG (the alpha channel is dropped: screenshots are always opaque).
Status SavePNGRGB(const std::string& path, const Image& image);

}  // namespace eng::render
