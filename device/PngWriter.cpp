/*
 * Writes an RGB 565 picture as an 8-bit RGB PNG, converting and passing on one row at a time. Once
 * the file is open, each way out closes it and releases the libpng structures; a failure midway
 * leaves the partly written file in place.
 */
#include <cstdio>
#include <png.h>
#include <vector>

#include "device/Headless.h"

namespace device::headless {

bool WritePng(const Picture& picture, const std::string& hostPath)
{
    // Checked before the file is opened, because opening for writing empties a file already there.
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.pixels.size() != static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height))
        return false;
    std::FILE* file = std::fopen(hostPath.c_str(), "wb");
    if (file == nullptr)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (png == nullptr || info == nullptr) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    // Built before the jump point, so that a jump back stays within its lifetime and its memory is
    // freed on return.
    std::vector<png_byte> row(static_cast<size_t>(picture.width) * 3);
    // libpng reports its failures by a long jump back here.
    if (setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width), static_cast<png_uint_32>(picture.height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int32_t y = 0; y < picture.height; ++y) {
        for (int32_t x = 0; x < picture.width; ++x) {
            const uint16_t p = picture.At(x, y);
            // Low bits are filled from the top ones: 0xF800 becomes 255, 0, 0.
            const uint32_t r = p >> 11;
            const uint32_t g = (p >> 5) & 63;
            const uint32_t b = p & 31;
            row[static_cast<size_t>(x) * 3] = static_cast<png_byte>((r << 3) | (r >> 2));
            row[static_cast<size_t>(x) * 3 + 1] = static_cast<png_byte>((g << 2) | (g >> 4));
            row[static_cast<size_t>(x) * 3 + 2] = static_cast<png_byte>((b << 3) | (b >> 2));
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    // Closing flushes buffered data, so a full disk may show only here.
    return std::fclose(file) == 0;
}

}  // namespace device::headless
