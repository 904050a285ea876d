// The .pix decoder on untrusted bytes: every output layout into a buffer of exactly the size it needs, so that
// any write or read outside it is caught; a refused image must leave the buffer cleared. Pictures of every
// shape the header allows are decoded, a side of 4,088 among them: only their area is bounded, by a budget
// that keeps a run within the fuzzer's time and memory.
#include "game/screens/menu/TitleBackground.h"
#include "tests/fuzz/LargestInput.h"
#include "tests/fuzz/PreferQuickInputs.h"
#include "vuvoz/gfx/PixDecoder.h"

#include <cstdlib>
#include <cstring>
#include <tuple>
#include <vector>

namespace {

// A million pixels: the title picture (320 x 720) three times over, a 4,088-pixel side by 256, and each
// layout's buffer at most 4 MB.
constexpr size_t PixelBudget = size_t{1} << 20;

// Whether every byte is 0: the first is, and each equals the one after it. One comparison of the whole
// buffer; a loop would pay the sanitizer's check and a traced comparison for every byte.
bool AllZero(const std::vector<uint8_t>& bytes)
{
    return bytes.empty() || (bytes[0] == 0 && std::memcmp(bytes.data(), bytes.data() + 1, bytes.size() - 1) == 0);
}

}  // namespace

// A picture's cost grows with its area: the large ones must not hold the runs a second down.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    TakeInputsUpTo(argc, argv, static_cast<size_t>(TitleBackground::LargestFileSize));
    PreferQuickInputs(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > LargestInput())
        return 0;
    std::vector<uint8_t> image(data, data + size);  // exactly the input: reading past it is caught
    ImageDecoder decoder;
    PixHeader header;
    if (!decoder.ReadHeader(image.data(), uint32_t(image.size()), &header))
        return 0;
    if (size_t(header.width) * size_t(header.height) > PixelBudget)
        return 0;
    for (uint32_t f = 2; f <= 6; ++f) {
        const auto format = PixFormat(f);
        const size_t need = decoder.OutputBytes(format);
        std::vector<uint8_t> out(need, 0xA5);
        const bool components = PixFormatInfoOf(format).components == PixFormatInfoOf(header.mode).components;
        if (decoder.Decode(out.data(), out.size(), format)) {
            if (!components)
                std::abort();  // a format that does not fit the image was accepted
        } else if (components && !AllZero(out)) {
            std::abort();  // a refused image left part of a picture behind
        }
    }
    std::vector<int16_t> values;
    // These two are asked only to stay within their buffers; what they decode is not used.
    std::ignore = decoder.DecodeCoefficients(values);
    Surface surface;
    std::ignore = DecodePixSurface(image.data(), uint32_t(image.size()), surface);
    decoder.Finish();
    return 0;
}
