#include "game/media/LzBlock.h"

#include "game/media/DataCipher.h"

#include <lzo/lzo1x.h>

#include <memory>
#include <new>

namespace {

// The library's own check that it was built for this platform's types; done once.
bool LzoReady()
{
    static const bool ready = lzo_init() == LZO_E_OK;
    return ready;
}

}  // namespace

uint32_t CompressStream(const uint8_t* data, uint32_t length, MemoryStream& output)
{
    // An empty body would pack to a block no reader accepts, and a larger one than the head can declare
    // would be refused on reading: both would be saves that "succeed" and never load.
    if (data == nullptr || length == 0 || length > LzBlockMaxUnpackedSize || !LzoReady()) {
        return 0;
    }
    const size_t worstCase = size_t{length} + length / 16 + 67;
    std::unique_ptr<uint8_t[]> scratch(new (std::nothrow) uint8_t[worstCase]);
    // A work area per call keeps packing re-entrant.
    std::unique_ptr<uint8_t[]> workArea(new (std::nothrow) uint8_t[LZO1X_1_MEM_COMPRESS]);
    if (!scratch || !workArea) {
        return 0;
    }
    lzo_uint packedLength = worstCase;
    if (lzo1x_1_compress(data, length, scratch.get(), &packedLength, workArea.get()) != LZO_E_OK ||
        packedLength > worstCase) {
        return 0;
    }
    // Reserve the whole block first so that it is appended entirely or not at all.
    const uint64_t blockLength = LzBlockHeadSize + uint64_t{packedLength};
    const uint32_t start = output.Position();
    if (blockLength > UINT32_MAX || !output.Reserve(static_cast<uint32_t>(blockLength))) {
        return 0;
    }
    const bool written = output.WriteU16(LzBlockMagic) && output.WriteU32(length) &&
        output.Write(scratch.get(), static_cast<uint32_t>(packedLength), 1) == packedLength;
    if (!written) {
        output.SetPosition(start);
        return 0;
    }
    return output.Size();
}

uint32_t DecompressStream(const uint8_t* block, uint32_t blockLength, MemoryStream& output)
{
    if (block == nullptr || blockLength < LzBlockHeadSize || !LzoReady()) {
        return 0;
    }
    const uint16_t magic = static_cast<uint16_t>(block[0] | (block[1] << 8));
    const uint32_t unpackedSize =
        uint32_t{block[2]} | (uint32_t{block[3]} << 8) | (uint32_t{block[4]} << 16) | (uint32_t{block[5]} << 24);
    if (magic != LzBlockMagic || unpackedSize == 0 || unpackedSize > LzBlockMaxUnpackedSize) {
        return 0;
    }
    // Unpack into a stream of our own and hand it over only when it is whole, so a refused block leaves
    // the caller's stream as it was. The decompressor writes every byte of an accepted block, so the
    // buffer is not cleared first.
    MemoryStream unpacked;
    if (!unpacked.ReallocateUncleared(unpackedSize, MemoryStream::DefaultBlockSize)) {
        return 0;
    }
    lzo_uint produced = unpackedSize;
    const int result = lzo1x_decompress_safe(block + LzBlockHeadSize, blockLength - LzBlockHeadSize,
                                             unpacked.MutableData(), &produced, nullptr);
    // The safe decompressor reports success for a stream that ends early; the bytes behind would then
    // be zeros the file never held.
    if (result != LZO_E_OK || produced != unpackedSize) {
        return 0;
    }
    unpacked.SetSize(unpackedSize);
    output = static_cast<MemoryStream&&>(unpacked);
    return unpackedSize;
}

uint32_t PackDataBody(DataFileKind kind, const uint8_t* data, uint32_t length, MemoryStream& output)
{
    const uint32_t start = output.Position();
    const uint32_t size = CompressStream(data, length, output);
    if (size == 0) {
        return 0;
    }
    DecipherData(kind, output.MutableData() + start, output.Position() - start);
    return size;
}

uint32_t UnpackDataBody(DataFileKind kind, uint8_t* body, uint32_t length, MemoryStream& output)
{
    if (body == nullptr) {
        return 0;
    }
    DecipherData(kind, body, length);
    return DecompressStream(body, length, output);
}
