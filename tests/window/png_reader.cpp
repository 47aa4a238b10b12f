/*
 * Decodes a PNG with a file-private build of stb_image, forced to four channels so that w * h * 4
 * bytes is right for any source, and returns an empty Image, whose ok() is false, on failure.
 */
#include "png_reader.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif
#include <stb/stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

Image read_png(const std::filesystem::path& path) {
    Image img;
    int channels = 0;
    stbi_uc* data = stbi_load(path.c_str(), &img.w, &img.h, &channels, 4);
    if (!data) return {};
    img.rgba.assign(data, data + static_cast<size_t>(img.w) * img.h * 4);
    stbi_image_free(data);
    return img;
}
