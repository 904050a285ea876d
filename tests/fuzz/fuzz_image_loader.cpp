// The .bmp readers on untrusted bytes: a surface and a palette-index image read from exactly the input, then
// turned, so that sizes taken from the file are exercised past the reader as well.
#include "vuvoz/ImageLoader.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (4u << 20))
        return 0;
    std::vector<uint8_t> bytes(data, data + size);
    Surface surface;
    if (ReadBmpSurface(surface, bytes.data(), uint32_t(bytes.size())) && surface.PixelCount() <= 64 * 64) {
        Surface turned;
        RotateSurface(surface, turned, size > 0 ? data[size - 1] : 0);
    }
    IndexedImage image;
    ReadBmpIndexed(image, bytes.data(), uint32_t(bytes.size()));
    return 0;
}
