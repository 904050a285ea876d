#pragma once

// Surface: the 16-bit image every drawing operation writes into (the back buffer, off-screen screens,
// cached panels, copied regions). Rows are exactly width pixels with no gap, so a row can go to the
// row routines of PixelFormat.h as one contiguous run and whole images copy with one memory copy.
// A surface has no clip rectangle of its own: drawing clips against {0, 0, width, height}, and a freed
// 0 x 0 surface simply draws nothing.
//
// IndexedImage: an 8-bit image of palette indices drawn through a 16-bit palette; index 0 is
// transparent wherever it is drawn.

#include "vuvoz/base/Rect.h"
#include "vuvoz/gfx/PixelFormat.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

// An owned array of count elements. Every operation that gives it new contents replaces the old
// storage, building the new array before the old one goes (so a source inside it stays readable).
template <typename T>
class OwnedArray {
public:
    OwnedArray() = default;
    OwnedArray(const OwnedArray& other) { CopyFrom(other); }
    OwnedArray(OwnedArray&& other) noexcept : m_count(other.m_count), m_data(std::move(other.m_data))
    {
        other.m_count = 0;
    }
    OwnedArray& operator=(const OwnedArray& other)
    {
        CopyFrom(other);
        return *this;
    }
    OwnedArray& operator=(OwnedArray&& other) noexcept
    {
        if (this != &other) {
            m_data = std::move(other.m_data);
            m_count = other.m_count;
            other.m_count = 0;
        }
        return *this;
    }

    // n elements, all 0. When the memory cannot be had the array is empty and the result false, so an
    // image never keeps a size without the pixels behind it.
    bool Resize(uint32_t n)
    {
        m_data.reset(n > 0 ? new (std::nothrow) T[n]() : nullptr);
        m_count = m_data ? n : 0;
        return m_count == n;
    }
    // n elements left unset, for a caller that writes every one of them; false and empty as Resize.
    bool ResizeForOverwrite(uint32_t n)
    {
        m_data.reset(n > 0 ? new (std::nothrow) T[n] : nullptr);
        m_count = m_data ? n : 0;
        return m_count == n;
    }
    // n elements copied from data (which may lie inside this array); null data gives zeros. False, with
    // the array empty, when the memory cannot be had.
    bool Assign(const T* data, uint32_t n)
    {
        std::unique_ptr<T[]> fresh(n > 0 ? new (std::nothrow) T[n]() : nullptr);
        if (fresh && data != nullptr)
            std::memcpy(fresh.get(), data, n * sizeof(T));
        m_data = std::move(fresh);
        m_count = m_data ? n : 0;
        return m_count == n;
    }
    bool CopyFrom(const OwnedArray& other) { return this == &other || Assign(other.m_data.get(), other.m_count); }
    void Free()
    {
        m_data.reset();
        m_count = 0;
    }
    void Swap(OwnedArray& other) noexcept
    {
        std::swap(m_count, other.m_count);
        m_data.swap(other.m_data);
    }

    uint32_t Count() const { return m_count; }
    T* Data() { return m_data.get(); }
    const T* Data() const { return m_data.get(); }

private:
    uint32_t m_count = 0;
    std::unique_ptr<T[]> m_data;
};

// The pixels of a Surface.
using PixelBuffer = OwnedArray<uint16_t>;
// An owned byte array (the pixels of an IndexedImage).
using ByteArray = OwnedArray<uint8_t>;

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

    // width x height pixels left unset, for a caller that writes every one of them (a decoder filling the
    // whole picture): a large surface is not cleared only to be overwritten. Sizes as the constructor.
    static Surface ForOverwrite(Size size, SurfaceFormat format = Rgb565);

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
    // Zeroed pixels, or unset ones when not cleared; negative or oversized sizes become 0 x 0.
    void SetSize(Size size, bool cleared = true);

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
