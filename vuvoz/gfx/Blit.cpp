#include "vuvoz/gfx/Blit.h"

#include "vuvoz/gfx/PixelFormat.h"

#include <algorithm>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

int32_t Narrow(int64_t v)
{
    return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

// The part of sourceRect (in a source of sourceSize) that lands inside the destination at point; false
// when nothing does.
bool ClipBlit(Size sourceSize, const Surface& destination, Rect sourceRect, Point point, Rect& src, Rect& dst)
{
    if (destination.IsEmpty() || sourceSize.w <= 0 || sourceSize.h <= 0)
        return false;
    dst = Rect{point.x, point.y, Narrow(int64_t(destination.Width()) - point.x),
               Narrow(int64_t(destination.Height()) - point.y)};
    src = sourceRect;
    return ClipBlitRects(dst, destination.Bounds(), src, Rect{0, 0, sourceSize.w, sourceSize.h});
}

// Runs rowFn(destinationRow, sourceRow, width) over the clipped rows. When the source is the destination
// itself the rows go in the order that reads every source row before it is overwritten, and each source row
// is first copied aside, so overlapping rects blend as if from a copy.
template <typename RowFn>
void ForEachRow(const Surface& source, Surface& destination, const Rect& src, const Rect& dst, RowFn rowFn)
{
    const bool same = &source == &destination;
    const bool upward = same && dst.y > src.y;
    std::vector<uint16_t> aside(same ? size_t(src.w) : 0);
    for (int32_t i = 0; i < src.h; ++i) {
        const int32_t r = upward ? src.h - 1 - i : i;
        const uint16_t* from = source.Row(src.y + r) + src.x;
        uint16_t* to = destination.Row(dst.y + r) + dst.x;
        if (same) {
            std::memcpy(aside.data(), from, size_t(src.w) * sizeof(uint16_t));
            from = aside.data();
        }
        rowFn(to, from, uint32_t(src.w));
    }
}

// The opaque 16-bit copy between two surfaces: one copy when source and destination rows are both whole
// and so follow each other in memory, else one per row with the row pointers stepped by the strides.
void CopyRows565(const Surface& source, Surface& destination, const Rect& src, const Rect& dst)
{
    const size_t sourceStride = size_t(source.Width());
    const size_t destinationStride = size_t(destination.Width());
    const size_t rowBytes = size_t(src.w) * sizeof(uint16_t);
    const uint16_t* from = source.Row(src.y) + src.x;
    uint16_t* to = destination.Row(dst.y) + dst.x;
    if (size_t(src.w) == sourceStride && size_t(src.w) == destinationStride) {
        std::memcpy(to, from, rowBytes * size_t(src.h));
        return;
    }
    for (int32_t r = 0; r < src.h; ++r, from += sourceStride, to += destinationStride)
        std::memcpy(to, from, rowBytes);
}

void BlitByFormat(const Surface& source, Surface& destination, const Rect& src, const Rect& dst)
{
    switch (source.Format()) {
    case Rgb565:
        if (&source != &destination) {
            CopyRows565(source, destination, src, dst);
            break;
        }
        ForEachRow(source, destination, src, dst, [](uint16_t* to, const uint16_t* from, uint32_t n) {
            std::memmove(to, from, size_t(n) * sizeof(uint16_t));
        });
        break;
    case Rgba4444:
        ForEachRow(source, destination, src, dst, BlendRow4444);
        break;
    case Rgba5551:
        ForEachRow(source, destination, src, dst, CopyRowMasked5551);
        break;
    default:
        break;  // an unknown format draws nothing
    }
}

void BlitBlended(const Surface& source, Surface& destination, const Rect& src, const Rect& dst, uint32_t alpha)
{
    ForEachRow(source, destination, src, dst,
               [alpha](uint16_t* to, const uint16_t* from, uint32_t n) { BlendRowAlpha565(to, from, alpha, n); });
}

// A keyed row at alpha 255: the weighted blend there no longer reads the destination, so each run of
// pixels other than the key is the source weighed (WeighOpaque565) and stored, eight pixels a step where
// SSE2 is at hand: a step of nothing but key pixels is skipped, one without any stored whole, and only a
// step that mixes both reads the destination to keep its key pixels.
void CopyRowKeyedOpaque(uint16_t* __restrict to, const uint16_t* __restrict from, uint16_t key, uint32_t n)
{
    uint32_t i = 0;
#if defined(__SSE2__)
    const __m128i keys = _mm_set1_epi16(static_cast<int16_t>(key));
    const __m128i zero = _mm_setzero_si128();
    const __m128i red = _mm_set1_epi16(static_cast<int16_t>(0xF800));
    const __m128i green = _mm_set1_epi16(0x07E0);
    const __m128i blue = _mm_set1_epi16(0x001F);
    const __m128i redStep = _mm_set1_epi16(0x0800);
    const __m128i greenStep = _mm_set1_epi16(0x0020);
    const __m128i blueStep = _mm_set1_epi16(0x0001);
    for (; i + 8 <= n; i += 8) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
        const __m128i keyed = _mm_cmpeq_epi16(s, keys);
        const int keyedBytes = _mm_movemask_epi8(keyed);
        if (keyedBytes == 0xFFFF)
            continue;
        // A step of one off each channel that is not 0.
        __m128i steps = _mm_andnot_si128(_mm_cmpeq_epi16(_mm_and_si128(s, red), zero), redStep);
        steps = _mm_or_si128(steps, _mm_andnot_si128(_mm_cmpeq_epi16(_mm_and_si128(s, green), zero), greenStep));
        steps = _mm_or_si128(steps, _mm_andnot_si128(_mm_cmpeq_epi16(_mm_and_si128(s, blue), zero), blueStep));
        __m128i out = _mm_sub_epi16(s, steps);
        if (keyedBytes != 0) {
            const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(to + i));
            out = _mm_or_si128(_mm_and_si128(keyed, d), _mm_andnot_si128(keyed, out));
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), out);
    }
#endif
    for (; i < n; ++i)
        if (from[i] != key)
            to[i] = WeighOpaque565(from[i]);
}

void BlitIndexedRect(const IndexedImage& image, Surface& destination, const Rect& sourceRect, Point point,
                     const uint16_t* palette, uint32_t paletteSize, uint32_t alpha, bool keyed)
{
    Rect src, dst;
    if (palette == nullptr || !ClipBlit(image.GetSize(), destination, sourceRect, point, src, dst))
        return;
    const bool opaque = (alpha & 0xFF) == 255;
    for (int32_t r = 0; r < src.h; ++r) {
        const uint8_t* from = image.Row(src.y + r) + src.x;
        uint16_t* to = destination.Row(dst.y + r) + dst.x;
        for (int32_t i = 0; i < src.w; ++i) {
            const uint32_t index = from[i];
            if (index == 0 || index >= paletteSize)
                continue;
            const uint16_t colour = palette[index];
            if (keyed && colour == PaletteKeyColour)
                continue;
            if (opaque)
                to[i] = colour;
            else
                BlendPixel565(&to[i], colour, alpha);
        }
    }
}

}  // namespace

void Blit(const Surface& source, Surface& destination, Point point)
{
    // Most blits are a whole 16-bit sprite or panel that lies inside another surface: nothing to clip, so
    // the rows are copied straight away. A surface of some width always holds its pixels.
    const int32_t w = source.Width();
    const int32_t h = source.Height();
    if (source.Format() == Rgb565 && &source != &destination && w > 0 && h > 0 && point.x >= 0 && point.y >= 0 &&
        w <= destination.Width() - point.x && h <= destination.Height() - point.y) {
        CopyRows565(source, destination, Rect{0, 0, w, h}, Rect{point.x, point.y, w, h});
        return;
    }
    Rect src, dst;
    if (ClipBlit(source.GetSize(), destination, source.Bounds(), point, src, dst))
        BlitByFormat(source, destination, src, dst);
}

void BlitAlpha(const Surface& source, Surface& destination, Point point, uint32_t alpha)
{
    Rect src, dst;
    if (ClipBlit(source.GetSize(), destination, source.Bounds(), point, src, dst))
        BlitBlended(source, destination, src, dst, alpha);
}

void BlitRect(const Surface& source, Surface& destination, const Rect& sourceRect, Point point, uint32_t alpha)
{
    Rect src, dst;
    if (!ClipBlit(source.GetSize(), destination, sourceRect, point, src, dst))
        return;
    if ((alpha & 0xFF) == 255)
        BlitByFormat(source, destination, src, dst);
    else
        BlitBlended(source, destination, src, dst, alpha);
}

void BlitKeyed(const Surface& source, Surface& destination, Point point, uint16_t key, uint32_t alpha)
{
    Rect src, dst;
    if (!ClipBlit(source.GetSize(), destination, source.Bounds(), point, src, dst))
        return;
    if ((alpha & 0xFF) == 255) {
        ForEachRow(source, destination, src, dst,
                   [key](uint16_t* to, const uint16_t* from, uint32_t n) { CopyRowKeyedOpaque(to, from, key, n); });
        return;
    }
    ForEachRow(source, destination, src, dst, [key, alpha](uint16_t* to, const uint16_t* from, uint32_t n) {
        for (uint32_t i = 0; i < n; ++i)
            if (from[i] != key)
                to[i] = Blend565(to[i], from[i], alpha);
    });
}

void BlitIndexed(const IndexedImage& image, Surface& destination, Point point, const uint16_t* palette,
                 uint32_t paletteSize, uint32_t alpha)
{
    BlitIndexedRect(image, destination, Rect{0, 0, image.Width(), image.Height()}, point, palette, paletteSize, alpha,
                    false);
}

void BlitIndexedKeyed(const IndexedImage& image, Surface& destination, const Rect& sourceRect, Point point,
                      const uint16_t* palette, uint32_t paletteSize, uint32_t alpha)
{
    BlitIndexedRect(image, destination, sourceRect, point, palette, paletteSize, alpha, true);
}
