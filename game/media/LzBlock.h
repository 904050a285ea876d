#pragma once

// The LZ block: the packed form of the bodies of objects.dat, fonts.dat, maps and saved games.
//
//   offset 0  u16  magic 0x5A4C (bytes 4C 5A)
//   offset 2  u32  unpacked size, 1 to 4,194,304
//   offset 6  ...  LZO1X data; the block's length is whatever remains of the file
//
// Packing uses LZO1X-1, unpacking the bounds-checked LZO1X decompressor. A block is untrusted input:
// unpacking checks the head against the limits and the input's length, bounds the output by the declared
// size and accepts the result only when exactly that many bytes came out and all input was used.

#include "game/media/DataCipherKeys.h"
#include "vuvoz/io/MemoryStream.h"

#include <cstdint>

inline constexpr uint16_t LzBlockMagic = 0x5A4C;
inline constexpr uint32_t LzBlockHeadSize = 6;
inline constexpr uint32_t LzBlockMaxUnpackedSize = 4194304;
// The longest block that unpacks to at most the largest size. No LZO1X instruction reads more than 5 bytes
// for every 4 it writes (a literal run is at least 4 bytes after its 1-byte head; a match reads at most as
// many bytes as it writes; run-length extensions add 255 a byte), beyond 1 byte of the first literal run
// and the 3 bytes of the end marker.
inline constexpr uint32_t LzBlockLargestSize = LzBlockHeadSize + LzBlockMaxUnpackedSize / 4 * 5 + 4;

// The room packing length bytes may take at the output's position: the block's head and LZO1X-1's
// longest output for that input.
constexpr uint32_t LzPackingRoom(uint32_t length)
{
    return LzBlockHeadSize + length + length / 16 + 67;
}

// Packs length bytes into an LZ block appended at the output's position. The output's size (its mark)
// after the append, or 0 with nothing appended when the body is empty, larger than the block can declare,
// or the compressor, an allocation or the write fails.
// The block is packed straight into the output's own room, so a saver that keeps its output stream packs
// into memory it has touched before.
uint32_t CompressStream(const uint8_t* data, uint32_t length, MemoryStream& output);

// Unpacks an LZ block into output, which then holds exactly the unpacked bytes (capacity and size) read
// from position 0. The unpacked size, or 0 on any failure, and then output is left as it was.
uint32_t DecompressStream(const uint8_t* block, uint32_t blockLength, MemoryStream& output);
// The same into a buffer kept for reuse: its room is used again, grown when too small, so a loader that
// unpacks often does not take fresh memory each time. Output then holds exactly the unpacked bytes (its
// size, and the bytes a read may reach) from position 0; what it held before is lost whether or not the
// block unpacks, and after a failure it is empty.
uint32_t DecompressReusing(const uint8_t* block, uint32_t blockLength, MemoryStream& output);

// The whole body of a data file, in the order the files use: pack, then encipher the block (its head
// included) with the kind's key. Appends to output; its size afterwards, or 0 with nothing appended.
uint32_t PackDataBody(DataFileKind kind, const uint8_t* data, uint32_t length, MemoryStream& output);
// Deciphers body in place, then unpacks it into output. The unpacked size, or 0 with output left as it
// was. The body's bytes are deciphered whether or not the unpacking succeeds.
uint32_t UnpackDataBody(DataFileKind kind, uint8_t* body, uint32_t length, MemoryStream& output);
// Deciphers body in place, then unpacks it with DecompressReusing.
uint32_t UnpackDataBodyReusing(DataFileKind kind, uint8_t* body, uint32_t length, MemoryStream& output);
