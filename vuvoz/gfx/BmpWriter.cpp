/*
 * Builds a complete bitmap file in memory, then writes it with a single call. Both encoders let
 * Header allocate a zeroed buffer for header and pixels together and fill in the pixels behind it,
 * so padding and unset fields stay 0. Save takes the finished bytes and deletes the file again
 * when the write or the flush fails.
 */
#include "vuvoz/gfx/BmpWriter.h"

#include "vuvoz/gfx/PixelFormat.h"
#include "vuvoz/io/FileStream.h"
#include "vuvoz/io/FileSystem.h"

namespace {

// Low byte first, whatever the byte order of the machine; the caller guarantees that at + 1 lies
// inside the buffer.
void PutU16(std::vector<uint8_t>& out, size_t at, uint32_t v)
{
    out[at] = uint8_t(v);
    out[at + 1] = uint8_t(v >> 8);
}

void PutU32(std::vector<uint8_t>& out, size_t at, uint32_t v)
{
    PutU16(out, at, v & 0xFFFF);
    PutU16(out, at + 2, v >> 16);
}

std::vector<uint8_t> Header(const Surface& surface, uint32_t bits, size_t pixelBytes)
{
    std::vector<uint8_t> out(BmpHeaderBytes + pixelBytes, 0);
    out[0] = 'B';
    out[1] = 'M';
    PutU32(out, 2, uint32_t(BmpHeaderBytes + pixelBytes));
    PutU32(out, 10, BmpHeaderBytes);
    PutU32(out, 14, 40);
    PutU32(out, 18, uint32_t(surface.Width()));
    // A height of 480 is stored as 0xFFFFFE20, the two's complement of -480.
    PutU32(out, 22, uint32_t(-surface.Height()));  // top row first
    PutU16(out, 26, 1);
    PutU16(out, 28, bits);
    PutU32(out, 38, 600);
    PutU32(out, 42, 600);
    return out;
}

bool Save(const std::vector<uint8_t>& bytes, const String& path)
{
    FileStreamRef file(FileStream::Create(path));
    if (!file)
        return false;
    const auto count = uint32_t(bytes.size());
    // A short count is a failure too, and the flush is tried only once every byte was accepted.
    const bool written = file->Write(bytes.data(), count) == count && file->Flush();
    if (!written) {
        file.Reset();  // closed before it is deleted
        FileSystem::DeleteFile(path);
    }
    return written;
}

}  // namespace

std::vector<uint8_t> EncodeBmp16(const Surface& surface)
{
    const size_t width = size_t(surface.Width()), height = size_t(surface.Height());
    // Rows are rounded up to four bytes: a width of 3 takes 6 bytes and is stored in 8.
    const size_t rowBytes = (width * 2 + 3) & ~size_t(3);
    std::vector<uint8_t> out = Header(surface, 16, rowBytes * height);
    for (size_t y = 0; y < height; ++y) {
        const uint16_t* row = surface.Row(int32_t(y));
        const size_t at = BmpHeaderBytes + y * rowBytes;
        for (size_t x = 0; x < width; ++x) {
            const uint32_t p = row[x];
            // Blue stays in place while red and the upper five green bits move down one, dropping
            // the lowest green bit: 0xFFFF becomes 0x7FFF.
            PutU16(out, at + 2 * x, (p & 0x1F) | ((p & 0xFFC0) >> 1));
        }
    }
    return out;
}

std::vector<uint8_t> EncodeBmp32(const Surface& surface)
{
    const size_t width = size_t(surface.Width()), height = size_t(surface.Height());
    std::vector<uint8_t> out = Header(surface, 32, width * height * 4);
    for (size_t y = 0; y < height; ++y) {
        const uint16_t* row = surface.Row(int32_t(y));
        uint8_t* at = out.data() + BmpHeaderBytes + y * width * 4;
        for (size_t x = 0; x < width; ++x, at += 4) {
            const uint16_t p = row[x];
            // The shifts leave the low bits 0, so full white is written as 248, 252, 248.
            at[0] = uint8_t(Blue565(p) << 3);
            at[1] = uint8_t(Green565(p) << 2);
            at[2] = uint8_t(Red565(p) << 3);
            at[3] = 0;
        }
    }
    return out;
}

bool SaveBmp16(const Surface& surface, const String& path)
{
    return Save(EncodeBmp16(surface), path);
}

bool SaveBmp32(const Surface& surface, const String& path)
{
    return Save(EncodeBmp32(surface), path);
}
