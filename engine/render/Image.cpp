/*
 * Converts between PNG files and pixel arrays with libpng's simplified interface. Loading brings
 * any input to four bytes per pixel, while saving first packs the pixels down to three. Failures
 * come back as a Status that starts with the path.
 */
#include "engine/render/Image.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <memory>

namespace eng::render {

namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

}  // namespace

Status LoadPNG(const std::string& path, Image& out) {
  png_image img;
  std::memset(&img, 0, sizeof img);
  // libpng checks this version field and expects the rest of the struct to be zero at the start.
  img.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&img, path.c_str()))
    return Status::Fail(path + ": cannot read PNG: " + img.message);
  // The format must be set between the two read calls: it selects the conversion, and
  // PNG_IMAGE_SIZE depends on it. A 3x2 picture then needs 3 * 2 * 4 = 24 bytes.
  img.format = PNG_FORMAT_RGBA;
  out.width = static_cast<int>(img.width);
  out.height = static_cast<int>(img.height);
  out.rgba.resize(PNG_IMAGE_SIZE(img));
  if (!png_image_finish_read(&img, nullptr, out.rgba.data(), 0, nullptr)) {
    std::string why = img.message;
    png_image_free(&img);
    return Status::Fail(path + ": cannot decode PNG: " + why);
  }
  return Status::Ok();
}

Status SavePNGRGB(const std::string& path, const Image& image) {
  // Rejects empty sizes and a pixel array too short for the loop below. The cast makes the product
  // size_t, so large pictures do not overflow int.
  if (image.width <= 0 || image.height <= 0 ||
      image.rgba.size() < static_cast<size_t>(image.width) * image.height * 4)
    return Status::Fail(path + ": no image to write");
  std::vector<std::uint8_t> rgb(static_cast<size_t>(image.width) * image.height * 3);
  for (size_t i = 0, n = rgb.size() / 3; i < n; ++i) {
    rgb[i * 3 + 0] = image.rgba[i * 4 + 0];
    rgb[i * 3 + 1] = image.rgba[i * 4 + 1];
    rgb[i * 3 + 2] = image.rgba[i * 4 + 2];
  }
  File file(std::fopen(path.c_str(), "wb"));
  if (!file) return Status::Fail(path + ": cannot open for writing");
  png_image img;
  std::memset(&img, 0, sizeof img);
  img.version = PNG_IMAGE_VERSION;
  img.width = static_cast<png_uint_32>(image.width);
  img.height = static_cast<png_uint_32>(image.height);
  img.format = PNG_FORMAT_RGB;
  if (!png_image_write_to_stdio(&img, file.get(), 0, rgb.data(), 0, nullptr))
    return Status::Fail(path + ": cannot write PNG: " + img.message);
  return Status::Ok();
}

}  // namespace eng::render
