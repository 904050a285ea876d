/*
 * Manages the pixel buffers of 16-bit surfaces and of indexed images, and keeps width and height
 * in step with them. Sizing goes through UsableSize first, and a refused size or failed allocation
 * there leaves 0 x 0. These methods return no status, so a caller learns of a failure from the
 * size. The format is separate state: some methods keep it, some take the source's, and Free
 * resets it.
 */
#include "vuvoz/gfx/Surface.h"

#include <cstring>
#include <utility>

// ---- Surface ------------------------------------------------------------------------------------

namespace {

bool UsableSize(Size size)
{
    if (size.w <= 0 || size.h <= 0)
        return false;
    // Multiplied in 64 bits because 65536 x 65536 would wrap to 0 in 32 bits and pass the limit.
    return static_cast<uint64_t>(size.w) * static_cast<uint64_t>(size.h) <= MaxImagePixels;
}

}  // namespace

Surface::Surface(Size size, SurfaceFormat format)
{
    Create(size, format);
}

Surface Surface::ForOverwrite(Size size, SurfaceFormat format)
{
    Surface surface;
    surface.m_format = format;
    // Passing false takes the ResizeForOverwrite path, so the caller should write every pixel
    // before reading any.
    surface.SetSize(size, false);
    return surface;
}

Surface::Surface(const Surface& source)
    : m_pixels(source.m_pixels), m_format(source.m_format), m_width(source.m_width), m_height(source.m_height)
{ }

Surface::Surface(Surface&& source) noexcept
    : m_pixels(std::move(source.m_pixels)),
      m_format(source.m_format),
      m_width(source.m_width),
      m_height(source.m_height)
{
    // The source's size fields were only copied, so Free zeroes them; otherwise it would still
    // claim pixels it has handed over.
    source.Free();
}

Surface::Surface(const Surface& source, const Rect& rect)
{
    CopyRectFrom(source, rect);
}

Surface& Surface::operator=(const Surface& source)
{
    if (this != &source) {
        // The copy is complete before this surface changes, and the old pixels go away with temp
        // at the end of the block.
        Surface temp(source);
        Swap(temp);
    }
    return *this;
}

Surface& Surface::operator=(Surface&& source) noexcept
{
    // Without this test a self-move would end in Free and lose the surface's own pixels.
    if (this != &source) {
        m_pixels = std::move(source.m_pixels);
        m_format = source.m_format;
        m_width = source.m_width;
        m_height = source.m_height;
        source.Free();
    }
    return *this;
}

void Surface::SetSize(Size size, bool cleared)
{
    // A refused size also drops the pixels held so far, but the format stays.
    if (!UsableSize(size)) {
        m_pixels.Free();
        m_width = 0;
        m_height = 0;
        return;
    }
    const uint32_t count = static_cast<uint32_t>(size.w) * static_cast<uint32_t>(size.h);
    const bool allocated = cleared ? m_pixels.Resize(count) : m_pixels.ResizeForOverwrite(count);
    m_width = allocated ? size.w : 0;
    m_height = allocated ? size.h : 0;
}

void Surface::CopyFrom(const Surface& source)
{
    // Copying a surface into itself would free the very pixels it copies; it changes nothing anyway.
    if (this == &source)
        return;
    const bool copied = m_pixels.CopyFrom(source.m_pixels);
    m_format = source.m_format;
    m_width = copied ? source.m_width : 0;
    m_height = copied ? source.m_height : 0;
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
    if (!fresh.Resize(static_cast<uint32_t>(part.w) * static_cast<uint32_t>(part.h))) {
        Free();
        m_format = source.m_format;
        return;
    }
    for (int32_t row = 0; row < part.h; ++row) {
        // Rows are packed without gaps in the new buffer: with a part 3 pixels wide, row 2 starts
        // at pixel 6.
        std::memcpy(fresh.Data() + static_cast<size_t>(row) * static_cast<size_t>(part.w),
                    source.Row(part.y + row) + part.x, static_cast<size_t>(part.w) * sizeof(uint16_t));
    }
    m_pixels.Swap(fresh);
    m_format = source.m_format;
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
    // Free comes first and resets the format, so an Rgba4444 surface is Rgb565 after Resize. Use
    // Reallocate to keep the format.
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
    // The format is left alone, so the copied words are from now on read in this surface's own
    // format, even where the source's differs.
    const bool copied = m_pixels.CopyFrom(source.m_pixels);
    m_width = copied ? source.m_width : 0;
    m_height = copied ? source.m_height : 0;
}

void Surface::Free()
{
    m_pixels.Free();
    // A caller that wants another format has to set it after Free, not before.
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
    // Both sides are stored only once the buffer exists, so a non-zero size implies that its
    // pixels were allocated.
    const bool allocated = m_pixels.Resize(static_cast<uint32_t>(size.w) * static_cast<uint32_t>(size.h));
    m_width = allocated ? size.w : 0;
    m_height = allocated ? size.h : 0;
}

void IndexedImage::Free()
{
    m_pixels.Free();
    m_width = 0;
    m_height = 0;
}
