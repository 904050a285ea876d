#include "game/media/LzBlock.h"

#include "game/media/DataCipher.h"

#include <lzo/lzo1x.h>

#include <cstring>
#include <memory>
#include <new>

namespace {

// The library's own check that it was built for this platform's types; done once.
bool LzoReady()
{
    static const bool ready = lzo_init() == LZO_E_OK;
    return ready;
}

// The packer's dictionary, made once for each thread that packs and kept: it is cleared by every call, and
// memory fresh from the system costs more to touch than the clearing. One a thread keeps packing re-entrant.
uint8_t* PackerWorkArea()
{
    thread_local std::unique_ptr<uint8_t[]> workArea(new (std::nothrow) uint8_t[LZO1X_1_MEM_COMPRESS]);
    return workArea.get();
}

// The size a block's head declares, or 0 when the head is not a block's or declares a size out of range.
uint32_t UnpackedSizeOf(const uint8_t* block, uint32_t blockLength)
{
    if (block == nullptr || blockLength < LzBlockHeadSize || !LzoReady()) {
        return 0;
    }
    const uint16_t magic = static_cast<uint16_t>(block[0] | (block[1] << 8));
    const uint32_t unpackedSize =
        uint32_t{block[2]} | (uint32_t{block[3]} << 8) | (uint32_t{block[4]} << 16) | (uint32_t{block[5]} << 24);
    if (magic != LzBlockMagic || unpackedSize > LzBlockMaxUnpackedSize) {
        return 0;
    }
    return unpackedSize;
}

}  // namespace

uint32_t CompressStream(const uint8_t* data, uint32_t length, MemoryStream& output)
{
    // An empty body would pack to a block no reader accepts, and a larger one than the head can declare
    // would be refused on reading: both would be saves that "succeed" and never load.
    if (data == nullptr || length == 0 || length > LzBlockMaxUnpackedSize || !LzoReady()) {
        return 0;
    }
    uint8_t* const workArea = PackerWorkArea();
    if (workArea == nullptr) {
        return 0;
    }
    // The block is packed straight into the output, in room for its longest form, and counted as written
    // only when whole: it is appended entirely or not at all. Only the pages it fills are touched.
    const uint32_t worstCase = LzPackingRoom(length) - LzBlockHeadSize;
    uint8_t* const block = output.WritableSpan(LzPackingRoom(length));
    if (block == nullptr) {
        return 0;
    }
    lzo_uint packedLength = worstCase;
    if (lzo1x_1_compress(data, length, block + LzBlockHeadSize, &packedLength, workArea) != LZO_E_OK ||
        packedLength > worstCase) {
        return 0;
    }
    const uint8_t head[LzBlockHeadSize] = {static_cast<uint8_t>(LzBlockMagic), static_cast<uint8_t>(LzBlockMagic >> 8),
                                           static_cast<uint8_t>(length),       static_cast<uint8_t>(length >> 8),
                                           static_cast<uint8_t>(length >> 16), static_cast<uint8_t>(length >> 24)};
    std::memcpy(block, head, LzBlockHeadSize);
    output.Commit(LzBlockHeadSize + static_cast<uint32_t>(packedLength));
    return output.Size();
}

uint32_t DecompressReusing(const uint8_t* block, uint32_t blockLength, MemoryStream& output)
{
    output.Empty();
    const uint32_t unpackedSize = UnpackedSizeOf(block, blockLength);
    if (unpackedSize == 0) {
        return 0;
    }
    // The decompressor writes every byte of an accepted block, so the room is not cleared first.
    uint8_t* const room = output.WritableSpan(unpackedSize);
    if (room == nullptr) {
        return 0;
    }
    lzo_uint produced = unpackedSize;
    const int result =
        lzo1x_decompress_safe(block + LzBlockHeadSize, blockLength - LzBlockHeadSize, room, &produced, nullptr);
    // The safe decompressor reports success for a stream that ends early; the bytes behind would then
    // be whatever the room held before.
    if (result != LZO_E_OK || produced != unpackedSize) {
        return 0;
    }
    output.Commit(unpackedSize);
    output.Rewind();
    return unpackedSize;
}

uint32_t DecompressStream(const uint8_t* block, uint32_t blockLength, MemoryStream& output)
{
    // Unpack into a stream of our own and hand it over only when it is whole, so a refused block leaves
    // the caller's stream as it was.
    const uint32_t unpackedSize = UnpackedSizeOf(block, blockLength);
    MemoryStream unpacked;
    if (unpackedSize == 0 || !unpacked.ReallocateUncleared(unpackedSize, MemoryStream::DefaultBlockSize)) {
        return 0;
    }
    const uint32_t size = DecompressReusing(block, blockLength, unpacked);
    if (size == 0) {
        return 0;
    }
    output = static_cast<MemoryStream&&>(unpacked);
    return size;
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

uint32_t UnpackDataBodyReusing(DataFileKind kind, uint8_t* body, uint32_t length, MemoryStream& output)
{
    if (body == nullptr) {
        output.Empty();
        return 0;
    }
    DecipherData(kind, body, length);
    return DecompressReusing(body, length, output);
}
