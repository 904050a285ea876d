// The image readers on untrusted bytes: the .bmp readers (a surface and a palette-index image) and the
// system decoder's .gif and .jpg pictures, each read from exactly the input; small pictures are then turned,
// so that sizes taken from the file are exercised past the readers as well.
#include "tests/fuzz/LargestInput.h"
#include "vuvoz/gfx/ImageLoader.h"

#include <cstdlib>
#include <tuple>
#include <vector>

namespace {

void Turn(const Surface& surface, const uint8_t* data, size_t size)
{
    if (surface.PixelCount() <= 64 * 64) {
        Surface turned;
        RotateSurface(surface, turned, size > 0 ? data[size - 1] : 0);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    TakeInputsUpTo(argc, argv, 4u << 20);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > LargestInput())
        return 0;
    static std::unique_ptr<ImageLoader> loader = [] {
        auto made = ImageLoader::Create();
        // Without the system decoder the .gif and .jpg readers would never be reached: stop at once.
        if (!made->LoadDecoder())
            std::abort();
        return made;
    }();
    std::vector<uint8_t> bytes(data, data + size);
    Surface surface;
    if (ReadBmpSurface(surface, bytes.data(), uint32_t(bytes.size())))
        Turn(surface, data, size);
    IndexedImage image;
    // Reading the indexed image safely is all that is asked of it; the picture itself is not used.
    std::ignore = ReadBmpIndexed(image, bytes.data(), uint32_t(bytes.size()));
    // The decoder tells .gif from .jpg by the first bytes, so every input reaches one of them or neither.
    Surface picture;
    if (loader->ReadSystemImage(picture, bytes.data(), uint32_t(bytes.size())))
        Turn(picture, data, size);
    return 0;
}
