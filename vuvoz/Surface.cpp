/*
 * Owns the pixel arrays behind images and sets their dimensions along with them. Resizing or
 * assigning a PixelBuffer or ByteArray puts a fresh array in place of the old one; Surface and
 * IndexedImage lay width x height elements over these arrays. Requested sizes pass through
 * UsableSize before any allocation, and a refused one gives a 0 x 0 image. Surface copies
 * duplicate the pixels, while moves and Swap hand over the array itself.
 */
#include "vuvoz/Surface.h"

#include <cstring>
#include <utility>

// ---- PixelBuffer --------------------------------------------------------------------------------

PixelBuffer::PixelBuffer(PixelBuffer&& other) noexcept
    : m_count(other.m_count), m_data(std::move(other.m_data))
{
    // The move empties the unique_ptr, but the count is a plain integer and must be zeroed by hand
    // to match.
    other.m_count = 0;
}

PixelBuffer& PixelBuffer::operator=(const PixelBuffer& other)
{
    if (this != &other)
        CopyFrom(other);
    return *this;
}

PixelBuffer& PixelBuffer::operator=(PixelBuffer&& other) noexcept
{
    // A self-move would otherwise end with count 0 while the pixels are still held.
    if (this != &other) {
        m_data = std::move(other.m_data);
        m_count = other.m_count;
        other.m_count = 0;
    }
    return *this;
}

void PixelBuffer::Resize(uint32_t n)
{
    // The trailing () zeroes the array. It is allocated before reset frees the old one, so both
    // exist for a moment and a failed allocation leaves the buffer as it was.
    m_data.reset(n > 0 ? new uint16_t[n]() : nullptr);
    m_count = n;
}

void PixelBuffer::Assign(const uint16_t* data, uint32_t n)
{
    // The new array is filled before the old one goes, so data may point into this buffer.
    std::unique_ptr<uint16_t[]> fresh(n > 0 ? new uint16_t[n] : nullptr);
    if (n > 0 && data != nullptr)
        std::memcpy(fresh.get(), data, n * sizeof(uint16_t));
    else if (n > 0)
        std::memset(fresh.get(), 0, n * sizeof(uint16_t));
    m_data = std::move(fresh);
    m_count = n;
}

void PixelBuffer::CopyFrom(const PixelBuffer& other)
{
    if (this != &other)
        Assign(other.m_data.get(), other.m_count);
}

void PixelBuffer::Free()
{
    m_data.reset();
    m_count = 0;
}

void PixelBuffer::Swap(PixelBuffer& other) noexcept
{
    std::swap(m_count, other.m_count);
    m_data.swap(other.m_data);
}

// ---- ByteArray ----------------------------------------------------------------------------------

ByteArray::ByteArray(const ByteArray& other)
{
    Assign(other.m_data.get(), other.m_count);
}

ByteArray::ByteArray(ByteArray&& other) noexcept
    : m_count(other.m_count), m_data(std::move(other.m_data))
{
    other.m_count = 0;
}

ByteArray& ByteArray::operator=(const ByteArray& other)
{
    if (this != &other)
        Assign(other.m_data.get(), other.m_count);
    return *this;
}

ByteArray& ByteArray::operator=(ByteArray&& other) noexcept
{
    if (this != &other) {
        m_data = std::move(other.m_data);
        m_count = other.m_count;
        other.m_count = 0;
    }
    return *this;
}

void ByteArray::Resize(uint32_t n)
{
    m_data.reset(n > 0 ? new uint8_t[n]() : nullptr);
    m_count = n;
}

void ByteArray::Assign(const uint8_t* data, uint32_t n)
{
    // Zeroed at allocation, so null data leaves n zero bytes; filled before the old array goes, so
    // data may point into this one.
    std::unique_ptr<uint8_t[]> fresh(n > 0 ? new uint8_t[n]() : nullptr);
    if (n > 0 && data != nullptr)
        std::memcpy(fresh.get(), data, n);
    m_data = std::move(fresh);
    m_count = n;
}

void ByteArray::Free()
{
    m_data.reset();
    m_count = 0;
}

// ---- Surface ------------------------------------------------------------------------------------

namespace {

// Multiplied in 64 bits, since 65536 x 65536 would wrap to 0 in 32 bits and pass. The limit of
// 2^28, reached by 16384 x 16384, lets callers multiply in 32 bits afterwards.
bool UsableSize(Size size)
{
    if (size.w <= 0 || size.h <= 0)
        return false;
    return static_cast<uint64_t>(size.w) * static_cast<uint64_t>(size.h) <= MaxImagePixels;
}

} // namespace

Surface::Surface(Size size, SurfaceFormat format)
{
    Create(size, format);
}

Surface::Surface(const Surface& source)
    : m_pixels(source.m_pixels), m_format(source.m_format), m_width(source.m_width), m_height(source.m_height)
{
}

Surface::Surface(Surface&& source) noexcept
    : m_pixels(std::move(source.m_pixels)), m_format(source.m_format), m_width(source.m_width),
      m_height(source.m_height)
{
    // Clears the width and height left behind, which would otherwise describe pixels the source no
    // longer has.
    source.Free();
}

Surface::Surface(const Surface& source, const Rect& rect)
{
    CopyRectFrom(source, rect);
}

Surface& Surface::operator=(const Surface& source)
{
    if (this != &source) {
        // The copy is made first, so a failed allocation leaves this surface unchanged; after the
        // swap temp frees the old pixels.
        Surface temp(source);
        Swap(temp);
    }
    return *this;
}

Surface& Surface::operator=(Surface&& source) noexcept
{
    if (this != &source) {
        m_pixels = std::move(source.m_pixels);
        m_format = source.m_format;
        m_width = source.m_width;
        m_height = source.m_height;
        // Must come last, as Free resets the format and size read above.
        source.Free();
    }
    return *this;
}

void Surface::SetSize(Size size)
{
    // The format is left alone here, so Create keeps the requested one even when the size is
    // refused.
    if (!UsableSize(size)) {
        m_pixels.Free();
        m_width = 0;
        m_height = 0;
        return;
    }
    m_pixels.Resize(static_cast<uint32_t>(size.w) * static_cast<uint32_t>(size.h));
    m_width = size.w;
    m_height = size.h;
}

void Surface::CopyFrom(const Surface& source)
{
    // Copying a surface into itself would free the very pixels it copies; it changes nothing anyway.
    if (this == &source)
        return;
    m_pixels.CopyFrom(source.m_pixels);
    m_format = source.m_format;
    m_width = source.m_width;
    m_height = source.m_height;
}

void Surface::CopyRectFrom(const Surface& source, const Rect& rect)
{
    // The rect is clipped to the source, so a rect reaching outside it copies only what is there.
    Rect part = rect;
    if (!ClipRect(part, source.Bounds()) || part.w <= 0 || part.h <= 0) {
        Free();
        m_format = source.m_format;
        return;
    }
    // Built apart and swapped in: the source may be this very surface.
    PixelBuffer fresh;
    fresh.Resize(static_cast<uint32_t>(part.w) * static_cast<uint32_t>(part.h));
    // Rows are packed without gaps: rect {90, 40, 20, 20} on a 100 x 50 source becomes 10 x 10,
    // and row 3 goes from source row 43, column 90, to offset 30.
    for (int32_t row = 0; row < part.h; ++row) {
        std::memcpy(fresh.Data() + static_cast<size_t>(row) * static_cast<size_t>(part.w),
                    source.Row(part.y + row) + part.x, static_cast<size_t>(part.w) * sizeof(uint16_t));
    }
    m_pixels.Swap(fresh);
    m_format = source.m_format;
    // Set only after the loop: when source is this surface, Row still needs the old width there.
    m_width = part.w;
    m_height = part.h;
}

void Surface::Create(Size size, SurfaceFormat format)
{
    m_format = format;
    SetSize(size);
}

void Surface::Resize(Size size)
{
    Free();
    SetSize(size);
}

void Surface::Reallocate(Size size)
{
    SetSize(size);
}

void Surface::CopyPixelsFrom(const Surface& source)
{
    if (this == &source)
        return;
    m_pixels.CopyFrom(source.m_pixels);
    m_width = source.m_width;
    m_height = source.m_height;
}

void Surface::Free()
{
    m_pixels.Free();
    m_format = Rgb565;
    m_width = 0;
    m_height = 0;
}

void Surface::Swap(Surface& other) noexcept
{
    m_pixels.Swap(other.m_pixels);
    std::swap(m_format, other.m_format);
    std::swap(m_width, other.m_width);
    std::swap(m_height, other.m_height);
}

// ---- IndexedImage -------------------------------------------------------------------------------

void IndexedImage::Create(Size size)
{
    if (!UsableSize(size)) {
        Free();
        return;
    }
    // Index 0 is transparent, so a new image draws nothing until its indices are written.
    m_pixels.Resize(static_cast<uint32_t>(size.w) * static_cast<uint32_t>(size.h));
    m_width = size.w;
    m_height = size.h;
}

void IndexedImage::Free()
{
    m_pixels.Free();
    m_width = 0;
    m_height = 0;
}
