#pragma once

// Image files into surfaces: .bmp through the library's own reader (16-, 24- and 32-bit into an Rgb565
// Surface, 8-bit palette indices into an IndexedImage), and the rotation of a surface by an angle. The
// game's own pictures are .pix files (PixDecoder.h); nothing here runs during play.
//
// .gif and .jpg files go to the system image decoder ("imgdecmp.dll", device/ImageDecoder.h), which pulls
// the file through the loader's buffer and hands back a 24-bit bitmap, converted here as a 24-bit .bmp is.
// Without the decoder loaded (LoadDecoder) such files are refused.
//
// Files are untrusted: sizes are checked against the bytes the file holds (a negative height means rows
// stored top row first; sizes are capped; no arithmetic overflows), a file that ends early is refused, and
// a refused file leaves the target as it was.

#include "vuvoz/base/String.h"
#include "vuvoz/gfx/Surface.h"
#include "vuvoz/io/FileStream.h"

#include "device/ImageDecoder.h"
#include "device/Module.h"

#include <cstdint>
#include <memory>

class ImageLoader {
public:
    // The loader's state, with no system decoder loaded.
    static std::unique_ptr<ImageLoader> Create();
    ~ImageLoader();

    // Loads the system image decoder's library and finds its function; false, with nothing loaded, when
    // either is missing. True at once when it is already loaded.
    [[nodiscard]] bool LoadDecoder();
    // Frees the library when loaded.
    void UnloadDecoder();
    bool DecoderLoaded() const { return m_decompress != nullptr; }

    // The reader picked by the path's last four characters, in any case: ".bmp" the library's own; ".gif"
    // and ".jpg" the system decoder. False for a missing file, another extension or a refused image.
    [[nodiscard]] bool Load(Surface& surface, const String& path);

    // A .gif or .jpg through the system decoder into an Rgb565 surface of its size; false, with the
    // surface as it was, when the decoder is not loaded or refuses the file. Pictures larger than
    // MaxDecodedSide either way are refused.
    [[nodiscard]] bool ReadSystemImage(Surface& surface, FileStream& stream);
    [[nodiscard]] bool ReadSystemImage(Surface& surface, const uint8_t* data, uint32_t size);

    // The buffer through which the decoder pulls file data.
    static constexpr uint32_t DataBufferBytes = 1024;
    static constexpr int32_t MaxDecodedSide = 10000;

private:
    ImageLoader() = default;
    [[nodiscard]] bool Decode(Surface& surface, device::ImageDataCallback readData, void* source);

    device::ModuleHandle m_module = nullptr;
    decltype(&device::DecompressImageIndirect) m_decompress = nullptr;
    uint8_t m_buffer[DataBufferBytes] = {};
};

// Files larger than this are not images the library reads.
inline constexpr uint32_t MaxBmpFileBytes = 64u << 20;
// Neither side of a .bmp may be longer than this.
inline constexpr int32_t MaxBmpSide = 16384;

// A 16-, 24- or 32-bit .bmp into an Rgb565 surface of its size (32-bit pixels as B, G, R and an unused
// byte, like 24-bit ones).
[[nodiscard]] bool ReadBmpSurface(Surface& surface, const uint8_t* data, uint32_t size);
[[nodiscard]] bool ReadBmpSurface(Surface& surface, FileStream& stream);
// An 8-bit .bmp into an image of its size, one palette index per pixel (the palette itself is not read).
[[nodiscard]] bool ReadBmpIndexed(IndexedImage& image, const uint8_t* data, uint32_t size);
[[nodiscard]] bool ReadBmpIndexed(IndexedImage& image, FileStream& stream);

// The source turned by angle 256ths of a full turn into target, which takes the turned bounding box's size
// and the source's format; target pixels with no source pixel are 0. Target may be the source itself.
void RotateSurface(const Surface& source, Surface& target, int32_t angle);
