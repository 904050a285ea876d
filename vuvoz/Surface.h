#pragma once

// Surface: the 16-bit image every drawing operation writes into (the back buffer, off-screen screens,
// cached panels, copied regions). Rows are exactly width pixels with no gap, so a row can go to the
// row routines of PixelFormat.h as one contiguous run and whole images copy with one memory copy.
// A surface has no clip rectangle of its own: drawing clips against {0, 0, width, height}, and a freed
// 0 x 0 surface simply draws nothing.
//
// IndexedImage: an 8-bit image of palette indices drawn through a 16-bit palette; index 0 is
// transparent wherever it is drawn.

#include "vuvoz/PixelFormat.h"
#include "vuvoz/Rect.h"

#include <cstdint>
#include <memory>

// An owned array of 16-bit pixels. Every operation that gives it new contents replaces the old storage.
class PixelBuffer {
public:
    PixelBuffer() = default;
    PixelBuffer(const PixelBuffer& other) { CopyFrom(other); }
    PixelBuffer(PixelBuffer&& other) noexcept;
    PixelBuffer& operator=(const PixelBuffer& other);
    PixelBuffer& operator=(PixelBuffer&& other) noexcept;

    // n pixels, all 0.
    void Resize(uint32_t n);
    // n pixels copied from data (which may lie inside this buffer).
    void Assign(const uint16_t* data, uint32_t n);
    void CopyFrom(const PixelBuffer& other);
    void Free();
    void Swap(PixelBuffer& other) noexcept;

    uint32_t Count() const { return m_count; }
    uint16_t* Data() { return m_data.get(); }
    const uint16_t* Data() const { return m_data.get(); }

private:
    uint32_t m_count = 0;
    std::unique_ptr<uint16_t[]> m_data;
};

// An owned byte array.
class ByteArray {
public:
    ByteArray() = default;
    ByteArray(const ByteArray& other);
    ByteArray(ByteArray&& other) noexcept;
    ByteArray& operator=(const ByteArray& other);
    ByteArray& operator=(ByteArray&& other) noexcept;

    // n bytes, all 0.
    void Resize(uint32_t n);
    void Assign(const uint8_t* data, uint32_t n);
    void Free();

    uint32_t Count() const { return m_count; }
    uint8_t* Data() { return m_data.get(); }
    const uint8_t* Data() const { return m_data.get(); }

private:
    uint32_t m_count = 0;
    std::unique_ptr<uint8_t[]> m_data;
};

class Surface {
public:
    // Empty: no pixels, 0 x 0, format Rgb565.
    Surface() = default;
    // width x height pixels, all 0 (black). A negative or unaddressable size gives an empty surface.
    explicit Surface(Size size, SurfaceFormat format = Rgb565);
    Surface(const Surface& source);
    Surface(Surface&& source) noexcept;
    // A copy of the source's pixels inside rect (clipped to the source).
    Surface(const Surface& source, const Rect& rect);
    ~Surface() = default;

    Surface& operator=(const Surface& source);
    Surface& operator=(Surface&& source) noexcept;

    static Surface SurfaceFromRect(const Surface& source, const Rect& rect) { return Surface(source, rect); }

    // Takes the source's format, size and pixels.
    void CopyFrom(const Surface& source);
    // Size becomes the part of rect inside the source, format the source's; those pixels are copied row
    // by row. A rect wholly outside the source leaves an empty surface of the source's format.
    void CopyRectFrom(const Surface& source, const Rect& rect);
    // Replaces the pixels by zeroed ones of the new size and format.
    void Create(Size size, SurfaceFormat format = Rgb565);
    // Free (so the format becomes Rgb565), then the new size with zeroed pixels.
    void Resize(Size size);
    // The new size with zeroed pixels; the format stays.
    void Reallocate(Size size);
    // Takes the source's size and pixels; this surface's format stays.
    void CopyPixelsFrom(const Surface& source);
    // No pixels, 0 x 0, format Rgb565.
    void Free();
    void Swap(Surface& other) noexcept;

    int32_t Width() const { return m_width; }
    int32_t Height() const { return m_height; }
    Size GetSize() const { return Size{m_width, m_height}; }
    Rect Bounds() const { return Rect{0, 0, m_width, m_height}; }
    SurfaceFormat Format() const { return m_format; }
    // The format word only; pixels are not converted.
    void SetFormat(SurfaceFormat format) { m_format = format; }
    bool IsEmpty() const { return m_pixels.Count() == 0; }

    uint16_t* Pixels() { return m_pixels.Data(); }
    const uint16_t* Pixels() const { return m_pixels.Data(); }
    uint32_t PixelCount() const { return m_pixels.Count(); }
    const PixelBuffer& GetPixelBuffer() const { return m_pixels; }
    // Row y (0 <= y < height) as a run of width pixels.
    uint16_t* Row(int32_t y) { return m_pixels.Data() + static_cast<size_t>(y) * static_cast<size_t>(m_width); }
    const uint16_t* Row(int32_t y) const
    {
        return m_pixels.Data() + static_cast<size_t>(y) * static_cast<size_t>(m_width);
    }
    // Pixel (x, y); the caller keeps the point inside.
    uint16_t& At(int32_t x, int32_t y) { return Row(y)[x]; }
    uint16_t At(int32_t x, int32_t y) const { return Row(y)[x]; }

private:
    void SetSize(Size size);  // zeroed pixels; negative or oversized sizes become 0 x 0

    PixelBuffer m_pixels;
    SurfaceFormat m_format = Rgb565;
    int32_t m_width = 0;
    int32_t m_height = 0;
};

class IndexedImage {
public:
    IndexedImage() = default;
    explicit IndexedImage(Size size) { Create(size); }

    // width x height indices, all 0. A negative or unaddressable size gives an empty image.
    void Create(Size size);
    void Free();

    int32_t Width() const { return m_width; }
    int32_t Height() const { return m_height; }
    Size GetSize() const { return Size{m_width, m_height}; }
    uint8_t* Pixels() { return m_pixels.Data(); }
    const uint8_t* Pixels() const { return m_pixels.Data(); }
    uint32_t PixelCount() const { return m_pixels.Count(); }
    uint8_t* Row(int32_t y) { return m_pixels.Data() + static_cast<size_t>(y) * static_cast<size_t>(m_width); }
    const uint8_t* Row(int32_t y) const
    {
        return m_pixels.Data() + static_cast<size_t>(y) * static_cast<size_t>(m_width);
    }

private:
    ByteArray m_pixels;
    int32_t m_width = 0;
    int32_t m_height = 0;
};

// Pixel counts above this are refused: 16 K x 16 K is far beyond any image of the game.
inline constexpr uint64_t MaxImagePixels = uint64_t(1) << 28;
