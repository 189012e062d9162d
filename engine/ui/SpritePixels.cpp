/*
 * Decodes a PNG into bottom-up RGBA bytes through libpng's simplified API, and looks single pixels
 * up as colours in 0 to 1.
 */
#include "engine/ui/SpritePixels.h"

#include <algorithm>
#include <cstring>

#include <png.h>

namespace eng {

Color SpritePixels::At(int x, int y) const {
    if (Empty()) return {0, 0, 0, 0};
    x = std::clamp(x, 0, width - 1);
    y = std::clamp(y, 0, height - 1);
    // Four bytes a pixel: in a picture 4 wide, (1, 2) starts at byte (2 * 4 + 1) * 4 = 36.
    const std::uint8_t* p = &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

bool SpritePixels::Load(const std::string& path, SpritePixels& out, std::string* error) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    // Shared failure exit: releases libpng's state and prefixes the message with the path.
    auto fail = [&](const std::string& why) {
        png_image_free(&image);
        if (error) *error = path + ": " + why;
        return false;
    };
    if (!png_image_begin_read_from_file(&image, path.c_str())) return fail(image.message);
    image.format = PNG_FORMAT_RGBA;
    // Checked before the allocation, which this caps at 8192 * 8192 * 4 bytes, 256 MiB.
    if (image.width == 0 || image.height == 0 || image.width > 8192 || image.height > 8192)
        return fail("picture size out of range");
    std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
    // A negative stride stores the file's top row last: bottom row first, as At expects.
    const png_int_32 stride = -static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), stride, nullptr)) return fail(image.message);
    // out is written only after a full decode, so a failed load leaves its previous contents.
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.rgba = std::move(pixels);
    return true;
}

}  // namespace eng
