/*
 * Reads image files into surfaces by checking the headers, filling a temporary image and swapping
 * it into the target as the last step, so an earlier return leaves the target alone.
 * ImageLoader::Load picks the route from the path: a .bmp is read whole into memory and measured
 * by ReadBmpLayout, while the other formats go to Decode, where a callback feeds the system
 * decoder. LoadDecoder has to succeed before those formats can be read. RotateSurface stands apart
 * and works on surfaces already in memory.
 */
#include "vuvoz/gfx/ImageLoader.h"

#include "vuvoz/io/FileSystem.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

namespace {

// Assembling the value byte by byte works at odd addresses and on either byte order. The result is
// 32 bits wide so that U32At can shift it by 16 without touching a sign bit.
uint32_t U16At(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8;
}
uint32_t U32At(const uint8_t* p)
{
    return U16At(p) | U16At(p + 2) << 16;
}

// The facts of a .bmp's headers that the readers use, checked against the file's bytes.
struct BmpLayout {
    int32_t width = 0;
    int32_t height = 0;  // always positive here
    bool topDown = false;
    uint32_t bits = 0;
    uint64_t pixelOffset = 0;
    uint64_t rowBytes = 0;

    // Where source row i of the file lands in the image.
    int32_t TargetRow(int32_t i) const { return topDown ? i : height - 1 - i; }
};

// Fills the layout only for use after a true result; on false it may be half written. The bit
// depth is passed on unchecked, so each caller has to test it for the depths it can convert.
bool ReadBmpLayout(const uint8_t* data, uint32_t size, BmpLayout& layout)
{
    // The 14-byte file header and the 40-byte information header.
    if (data == nullptr || size < 54 || data[0] != 'B' || data[1] != 'M')
        return false;
    const uint8_t* info = data + 14;
    // The fields are signed in the file. Widening them to 64 bits lets the most negative height be
    // compared and negated without overflow.
    const int64_t width = int32_t(U32At(info + 4));
    const int64_t height = int32_t(U32At(info + 8));
    layout.bits = U16At(info + 14);
    layout.pixelOffset = U32At(data + 10);
    if (width <= 0 || height == 0 || width > MaxBmpSide || height > MaxBmpSide || height < -MaxBmpSide)
        return false;
    layout.width = int32_t(width);
    layout.topDown = height < 0;
    layout.height = int32_t(height < 0 ? -height : height);
    if (uint64_t(layout.width) * uint64_t(layout.height) > MaxImagePixels)
        return false;
    // Rows are padded to 4 bytes: 5 pixels at 24 bits use 15 bytes and occupy 16. For 3 such rows
    // at offset 54 the data must reach byte 54 + 2 * 16 + 15 = 101. The side limits above keep
    // these products far inside 64 bits.
    const uint64_t used = uint64_t(layout.width) * layout.bits / 8;
    layout.rowBytes = (used + 3) & ~uint64_t(3);
    // Every row must be in the file; the last one may lack its padding.
    const uint64_t end = layout.pixelOffset + layout.rowBytes * uint64_t(layout.height - 1) + used;
    return layout.pixelOffset >= 14 && end <= size;
}

// Seeks to the start first, so the stream's position on entry does not matter. The size is capped
// before the allocation, and an empty file or a short read counts as failure.
bool ReadWhole(FileStream& stream, std::vector<uint8_t>& bytes)
{
    const uint32_t size = stream.GetSize();
    if (size == 0 || size > MaxBmpFileBytes || stream.Seek(0, 0) != 0)
        return false;
    bytes.resize(size);
    return stream.Read(bytes.data(), size) == size;
}

// The extension must be four characters in lower case, since only the path's side is folded, and
// only for A to Z.
bool EndsWith(const String& path, const char16_t* extension)
{
    const uint32_t n = 4;
    if (path.Length() < n)
        return false;
    for (uint32_t i = 0; i < n; ++i) {
        char16_t c = path[path.Length() - n + i];
        if (c >= u'A' && c <= u'Z')
            c = char16_t(c - u'A' + u'a');
        if (c != extension[i])
            return false;
    }
    return true;
}

}  // namespace

std::unique_ptr<ImageLoader> ImageLoader::Create()
{
    // The constructor is private, which std::make_unique could not reach.
    return std::unique_ptr<ImageLoader>(new ImageLoader());
}

ImageLoader::~ImageLoader()
{
    UnloadDecoder();
}

bool ImageLoader::LoadDecoder()
{
    // m_decompress and m_module are set and cleared as a pair, so a function pointer here means
    // the library is still held.
    if (m_decompress != nullptr)
        return true;
    m_module = device::LoadModule(u"IMGDECMP.DLL");
    if (m_module == nullptr)
        return false;
    m_decompress =
        reinterpret_cast<decltype(m_decompress)>(device::FindExport(m_module, device::DecompressImageIndirectName));
    if (m_decompress == nullptr) {
        device::FreeModule(m_module);
        m_module = nullptr;
        return false;
    }
    return true;
}

void ImageLoader::UnloadDecoder()
{
    // The function lives inside the module, so its pointer must not outlive it; clearing both also
    // makes a second call, or the destructor after one, do nothing.
    if (m_module != nullptr)
        device::FreeModule(m_module);
    m_module = nullptr;
    m_decompress = nullptr;
}

bool ImageLoader::Load(Surface& surface, const String& path)
{
    if (!FileSystem::FileExists(path))
        return false;
    const bool bmp = EndsWith(path, u".bmp");
    const bool system = EndsWith(path, u".gif") || EndsWith(path, u".jpg");
    if (!bmp && !system)
        return false;
    // Without this the file would be opened only for Decode to refuse it.
    if (system && m_decompress == nullptr)
        return false;
    FileStreamRef file(FileStream::Open(path));
    if (!file)
        return false;
    return bmp ? ReadBmpSurface(surface, *file) : ReadSystemImage(surface, *file);
}

namespace {

// The decoder's data callbacks: up to the asked count from the stream, or from bytes in memory.
uint32_t ReadFromStream(uint8_t* buffer, uint32_t bytes, void* user)
{
    return user == nullptr ? 0 : static_cast<FileStream*>(user)->Read(buffer, bytes);
}

// A cursor over the caller's bytes: data moves forward as left shrinks. It holds no copy, so the
// bytes must stay valid until the decode returns.
struct MemorySource {
    const uint8_t* data;
    uint32_t left;
};

uint32_t ReadFromMemory(uint8_t* buffer, uint32_t bytes, void* user)
{
    auto* source = static_cast<MemorySource*>(user);
    if (source == nullptr || source->data == nullptr)
        return 0;
    // A source of 1500 bytes asked for 1024 at a time yields 1024, then 476, then 0, which marks
    // the end.
    const uint32_t n = std::min(bytes, source->left);
    std::memcpy(buffer, source->data, n);
    source->data += n;
    source->left -= n;
    return n;
}

// The decoder makes the bitmap whole before it tells: nothing to show meanwhile.
void IgnoreProgress(device::BitmapHandle, bool, void*)
{ }

// Frees the decoder's bitmap whichever way the conversion ends.
struct BitmapOwner {
    device::BitmapHandle bitmap = nullptr;
    ~BitmapOwner() { device::DeleteBitmap(bitmap); }
};

}  // namespace

bool ImageLoader::ReadSystemImage(Surface& surface, FileStream& stream)
{
    return Decode(surface, ReadFromStream, &stream);
}

bool ImageLoader::ReadSystemImage(Surface& surface, const uint8_t* data, uint32_t size)
{
    MemorySource source{data, data == nullptr ? 0 : size};
    return Decode(surface, ReadFromMemory, &source);
}

// Runs one decode for both ReadSystemImage overloads, which differ only in the callback and its
// source. The work goes through the member buffer, so one loader cannot run two decodes at once.
bool ImageLoader::Decode(Surface& surface, device::ImageDataCallback readData, void* source)
{
    if (m_decompress == nullptr)
        return false;
    BitmapOwner owner;
    device::DecompressImageRequest request;
    request.buffer = m_buffer;
    request.bufferBytes = DataBufferBytes;
    request.bufferCurrent = 0;
    // The decoder stores its handle straight into the owner, so each return below releases the
    // bitmap, including those that refuse it.
    request.bitmap = &owner.bitmap;
    request.bitsPerPixel = 24;
    request.user = source;
    request.scale = 100;
    request.maxWidth = MaxDecodedSide;
    request.maxHeight = MaxDecodedSide;
    request.readData = readData;
    request.progress = IgnoreProgress;
    request.transparentColour = -1;
    if (!m_decompress(&request))
        return false;

    // The bitmap's own description is checked as any file's would be before a pixel is read.
    device::BitmapInfo info;
    if (!device::GetBitmapInfo(owner.bitmap, info) || info.bits == nullptr || info.bitsPerPixel != 24)
        return false;
    if (info.width <= 0 || info.height <= 0 || info.width > MaxDecodedSide || info.height > MaxDecodedSide)
        return false;
    // A row may be longer than its pixels because of padding, but a shorter or negative stride
    // would put reads outside the bitmap.
    if (int64_t(info.bytesPerRow) < int64_t(info.width) * 3)
        return false;
    Surface image(Size{info.width, info.height}, Rgb565);
    if (image.IsEmpty())
        return false;
    // Bottom-up rows: source row i is surface row height - 1 - i.
    for (int32_t i = 0; i < info.height; ++i) {
        const uint8_t* from = info.bits + size_t(info.bytesPerRow) * size_t(i);
        uint16_t* to = image.Row(info.height - 1 - i);
        for (int32_t x = 0; x < info.width; ++x, from += 3)
            to[x] = uint16_t((from[2] & 0xF8) << 8 | (from[1] & 0xFC) << 3 | from[0] >> 3);
    }
    surface.Swap(image);
    return true;
}

bool ReadBmpSurface(Surface& surface, const uint8_t* data, uint32_t size)
{
    BmpLayout layout;
    if (!ReadBmpLayout(data, size, layout))
        return false;
    // ReadBmpLayout accepts other depths; without this test they would fall through the switch and
    // leave the rows unfilled.
    if (layout.bits != 16 && layout.bits != 24 && layout.bits != 32)
        return false;
    Surface image(Size{layout.width, layout.height}, Rgb565);
    if (image.IsEmpty())
        return false;
    for (int32_t i = 0; i < layout.height; ++i) {
        const uint8_t* from = data + layout.pixelOffset + layout.rowBytes * uint64_t(i);
        uint16_t* to = image.Row(layout.TargetRow(i));
        switch (layout.bits) {
        case 16:
            for (int32_t x = 0; x < layout.width; ++x) {
                const uint32_t p = U16At(from + 2 * x);
                // The file's pixel has 5 bits per colour. Blue stays in place while green and red
                // move up one bit, leaving the lowest green bit 0, and the cast drops the old top
                // bit. White, 0x7FFF, becomes 0xFFDF.
                to[x] = uint16_t((p & 0x1F) | ((p & 0xFFE0) << 1));
            }
            break;
        case 24:
        case 32: {
            // The fourth byte of a 32-bit pixel is stepped over, so both depths share one
            // conversion.
            const uint32_t step = layout.bits / 8;
            for (int32_t x = 0; x < layout.width; ++x, from += step)
                to[x] = uint16_t((from[2] & 0xF8) << 8 | (from[1] & 0xFC) << 3 | from[0] >> 3);
            break;
        }
        }
    }
    surface.Swap(image);
    return true;
}

bool ReadBmpSurface(Surface& surface, FileStream& stream)
{
    std::vector<uint8_t> bytes;
    return ReadWhole(stream, bytes) && ReadBmpSurface(surface, bytes.data(), uint32_t(bytes.size()));
}

bool ReadBmpIndexed(IndexedImage& image, const uint8_t* data, uint32_t size)
{
    BmpLayout layout;
    if (!ReadBmpLayout(data, size, layout) || layout.bits != 8)
        return false;
    IndexedImage result(Size{layout.width, layout.height});
    if (result.PixelCount() == 0)
        return false;
    for (int32_t i = 0; i < layout.height; ++i) {
        const uint8_t* from = data + layout.pixelOffset + layout.rowBytes * uint64_t(i);
        // Only the width's bytes are copied, not the padding, which the last row of the file may
        // lack.
        std::copy(from, from + layout.width, result.Row(layout.TargetRow(i)));
    }
    std::swap(image, result);
    return true;
}

bool ReadBmpIndexed(IndexedImage& image, FileStream& stream)
{
    std::vector<uint8_t> bytes;
    return ReadWhole(stream, bytes) && ReadBmpIndexed(image, bytes.data(), uint32_t(bytes.size()));
}

// Finds the box of the turned corners, then walks the target and looks back into the source for
// each pixel. Going backwards gives each target pixel at most one source pixel and leaves no holes
// inside the picture, as pushing source pixels forward could.
void RotateSurface(const Surface& source, Surface& target, int32_t angle)
{
    const int32_t w = source.Width(), h = source.Height();
    const float a = float(angle) * 2.0f * 3.14159265358979f / 256.0f;
    const float c = std::cos(a), s = std::sin(a);

    // The turned corners, each coordinate truncated; the first corner is (0, 0).
    int64_t minX = 0, minY = 0, maxX = 0, maxY = 0;
    const float corners[4][2] = {{0, 0}, {float(w), 0}, {0, float(h)}, {float(w), float(h)}};
    for (const auto& corner : corners) {
        const auto x = int64_t(corner[0] * c - corner[1] * s);
        const auto y = int64_t(corner[0] * s + corner[1] * c);
        minX = std::min(minX, x);
        minY = std::min(minY, y);
        maxX = std::max(maxX, x);
        maxY = std::max(maxY, y);
    }
    // A 4 x 2 source at angle 64, a quarter turn, has corners at (0, 0), (0, 4), (-2, 0) and (-2,
    // 4), so the box is 2 wide and 4 high. An empty source gives no box, and the target ends up
    // empty.
    const int64_t tw = std::max<int64_t>(maxX, 0) - minX, th = std::max<int64_t>(maxY, 0) - minY;
    Surface turned;
    if (tw > 0 && th > 0 && tw <= INT32_MAX && th <= INT32_MAX)
        turned.Create(Size{int32_t(tw), int32_t(th)}, source.Format());
    for (int32_t j = 0; j < turned.Height(); ++j) {
        const float y = float(minY + j);
        uint16_t* row = turned.Row(j);
        for (int32_t i = 0; i < turned.Width(); ++i) {
            const float x = float(minX + i);
            // The inverse turn: the same angle with the sign of the sine reversed. Adding minX and
            // minY above puts the pixel back in the coordinates of the corners.
            const float sx = x * c + y * s, sy = y * c - x * s;
            // Truncation toward zero: anything above -1 and below the size lands inside.
            if (sx > -1.0f && sy > -1.0f && sx < float(w) && sy < float(h))
                row[i] = source.At(int32_t(sx), int32_t(sy));
        }
    }
    // Swapping only after the last read is what allows source and target to be the same surface.
    target.Swap(turned);
}
