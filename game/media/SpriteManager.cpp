/*
 * Keeps the loaded sprite banks in numbered slots and draws their sprites into RGB565 targets. A
 * draw looks the id up with Find, cuts the picture against the target, and then copies raw rows or
 * walks run-length rows, handing each visible span to a small operation that copies, blends or
 * darkens. The walkers pass the read position on from one row to the next, so rows are taken
 * strictly in order. Gamma is applied while a bank is read into memory, so SetGammaLevel has to
 * come before the load or be followed by ReloadAll.
 */
#include "game/media/SpriteManager.h"

#include "vuvoz/gfx/Surface.h"

#include <algorithm>
#include <cstring>

namespace {

// ---- Run-length row kernels. Each walks one row's run words and returns the position after the row's
// last run. The plain walk writes every opaque pixel (the whole row is known to be inside the target);
// the clipped twin takes the destination column of sprite column 0 and the visible span [left, right)
// and touches only pixels inside it. Each operation receives the destination pixels, the sprite pixels
// that follow the run word, the sprite column of the first of them and their count.

template <class Op>
const uint16_t* RleRow(const uint16_t* p, uint16_t* dst, Op& op)
{
    int32_t column = 0;
    for (;;) {
        const uint32_t run = *p++;
        column += (run >> 8) & 0x7F;
        const int32_t n = run & 0xFF;
        if (n != 0)
            op.Span(dst + column, p, column, n);
        p += n;
        column += n;
        if (run & SpriteRunLast)
            return p;
    }
}

template <class Op>
const uint16_t* RleRowClipped(const uint16_t* p, uint16_t* dstRow, int32_t startX, int32_t left, int32_t right, Op& op)
{
    int32_t x = startX;
    for (;;) {
        const uint32_t run = *p++;
        x += (run >> 8) & 0x7F;
        const int32_t n = run & 0xFF;
        // With startX -5, a skip of 2 and 10 pixels, x is -3; for the span [0, 5) a is 0 and b is
        // 5, so five pixels are taken from p + 3, which is sprite column 5.
        const int32_t a = std::max(x, left);
        const int32_t b = std::min(x + n, right);
        if (a < b)
            op.Span(dstRow + a, p + (a - x), a - startX, b - a);
        // The whole run is stepped over even when part or all of it was cut, or the next run word
        // would be read from pixel data.
        p += n;
        x += n;
        if (run & SpriteRunLast)
            return p;
    }
}

// Rows differ in length and their starts are stored nowhere, so reaching a row means walking over
// those before it.
const uint16_t* RleSkipRow(const uint16_t* p)
{
    for (;;) {
        const uint32_t run = *p++;
        p += run & 0xFF;
        if (run & SpriteRunLast)
            return p;
    }
}

uint16_t Darken50(uint16_t v)
{
    // Halves all three channels in one shift; the mask clears bits 10 and 4, where the low bits of
    // red and green land in the channel below. 0xFFFF becomes 0x7BEF.
    return static_cast<uint16_t>((v >> 1) & 0x7BEF);
}
uint16_t Darken75(uint16_t v)
{
    const uint16_t h = Darken50(v);
    // Half plus a quarter leaves about three quarters of the brightness. No channel can carry into
    // the next, as red reaches at most 15 + 7 and green 31 + 15.
    return static_cast<uint16_t>(h + ((h >> 1) & 0x7BEF));
}

// d + floor((s - d) x alpha / 64) per channel, red and blue on 5 bits, green on 6.
uint16_t BlendAlpha64(uint16_t d, uint16_t s, int32_t alpha)
{
    const int32_t dr = d >> 11, dg = (d >> 5) & 63, db = d & 31;
    const int32_t sr = s >> 11, sg = (s >> 5) & 63, sb = s & 31;
    // The shift rounds down for negative differences too: from 10 towards 5 at alpha 32 is -160 >>
    // 6 = -3, giving 7. For alpha 0 to 64 the result stays between the two values, so it needs no
    // clamp.
    const int32_t r = dr + (((sr - dr) * alpha) >> 6);
    const int32_t g = dg + (((sg - dg) * alpha) >> 6);
    const int32_t b = db + (((sb - db) * alpha) >> 6);
    return static_cast<uint16_t>(r << 11 | g << 5 | b);
}

struct CopyOp {  // RleCopyRow
    void BeginRow(int32_t) { }
    void Span(uint16_t* d, const uint16_t* s, int32_t, int32_t n)
    {
        // Runs of map sprites are short: a plain loop beats the call for them.
        if (n < 16) {
            for (int32_t i = 0; i < n; ++i)
                d[i] = s[i];
        } else {
            std::memcpy(d, s, size_t(n) * 2);
        }
    }
};

struct BlendOp {  // RleBlendRow
    int32_t alpha;
    void BeginRow(int32_t) { }
    void Span(uint16_t* d, const uint16_t* s, int32_t, int32_t n)
    {
        for (int32_t i = 0; i < n; ++i)
            d[i] = BlendAlpha64(d[i], s[i], alpha);
    }
};

struct Darken75Op {  // RleDarken75: the sprite pixel itself is not read
    void BeginRow(int32_t) { }
    void Span(uint16_t* d, const uint16_t*, int32_t, int32_t n)
    {
        for (int32_t i = 0; i < n; ++i)
            d[i] = Darken75(d[i]);
    }
};

struct Darken50Op {  // RleDarken50
    void BeginRow(int32_t) { }
    void Span(uint16_t* d, const uint16_t*, int32_t, int32_t n)
    {
        for (int32_t i = 0; i < n; ++i)
            d[i] = Darken50(d[i]);
    }
};

struct ThroughMaskOp {  // RleCopyThroughMask: the raw sprite's pixel at the mask's row and column
    const uint16_t* raw;
    int32_t width;
    const uint16_t* row = nullptr;
    // DrawRle passes the row counted from the sprite's top even when the top is cut off, so this
    // finds the matching raw row.
    void BeginRow(int32_t r) { row = raw + size_t(r) * width; }
    void Span(uint16_t* d, const uint16_t*, int32_t column, int32_t n) { std::memcpy(d, row + column, size_t(n) * 2); }
};

uint16_t* TargetRow(const SpriteTarget& t, int32_t y)
{
    return t.pixels + size_t(y) * t.width;
}

int32_t Wide(int64_t v)
{
    // Half the int32 range leaves room to add a sprite's width or height afterwards without
    // overflow.
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN / 2, INT32_MAX / 2));
}

// The destination and source rects of a draw of the source part with its top-left at (x, y) shifted by
// the anchor, cut together against the target and the sprite.
bool ClipSprite(const SpriteRecord& r, const SpriteTarget& t, int32_t x, int32_t y, Rect source, Rect& dst, Rect& src)
{
    if (t.pixels == nullptr || t.width <= 0 || t.height <= 0 || r.width == 0 || r.height == 0)
        return false;
    dst = Rect{Wide(int64_t{x} + r.anchorX), Wide(int64_t{y} + r.anchorY), source.w, source.h};
    src = source;
    return ClipBlitRects(dst, Rect{0, 0, t.width, t.height}, src, Rect{0, 0, r.width, r.height}) && dst.w > 0 &&
        dst.h > 0;
}

// Draws the clipped part of a run-length sprite with a row operation.
template <class Op>
void DrawRle(const SpriteRecord& r, const uint16_t* bank, const SpriteTarget& t, const Rect& dst, const Rect& src,
             Op op)
{
    // The extra 1 steps over the sprite's word count.
    const uint16_t* p = bank + r.pixelOffset + 1;
    // An uncut sprite takes the walk without edge tests; the bank check has already made sure that
    // its runs stay within its width.
    if (src.x == 0 && src.y == 0 && src.w == r.width && src.h == r.height) {
        for (int32_t row = 0; row < r.height; ++row) {
            op.BeginRow(row);
            p = RleRow(p, TargetRow(t, dst.y + row) + dst.x, op);
        }
        return;
    }
    for (int32_t row = 0; row < src.y; ++row)
        p = RleSkipRow(p);
    for (int32_t row = 0; row < src.h; ++row) {
        op.BeginRow(src.y + row);
        // Column 0 of the sprite may lie outside the target: with dst.x 0 and src.x 5 it is at -5.
        p = RleRowClipped(p, TargetRow(t, dst.y + row), dst.x - src.x, dst.x, dst.x + dst.w, op);
    }
}

void CopyRaw(const SpriteRecord& r, const uint16_t* bank, const SpriteTarget& t, const Rect& dst, const Rect& src)
{
    const uint16_t* s = bank + r.pixelOffset + size_t(src.y) * r.width + src.x;
    for (int32_t row = 0; row < dst.h; ++row, s += r.width)
        std::memcpy(TargetRow(t, dst.y + row) + dst.x, s, size_t(dst.w) * 2);
}

Rect WholeSprite(const SpriteRecord& r)
{
    return Rect{0, 0, r.width, r.height};
}

}  // namespace

SpriteTarget TargetOf(Surface& surface)
{
    if (surface.IsEmpty())
        return SpriteTarget{};
    return SpriteTarget{surface.Pixels(), surface.Width(), surface.Height()};
}

SpriteManager::SpriteManager() = default;
SpriteManager::~SpriteManager() = default;

void SpriteManager::SetGammaLevel(int32_t level)
{
    m_gammaLevel = std::clamp(level, 0, 4);
}

bool SpriteManager::LoadBank(uint32_t bank, const String& path, SpriteBankMode mode)
{
    if (bank >= SpriteBankCount)
        return false;
    // The new bank is built aside and put in the slot only when it loaded, so a failure keeps the
    // old one. A replacement destroys the old bank, and with it the records and pixels that
    // earlier pointers refer to.
    auto loaded = std::make_unique<SpriteBank>();
    bool ok = false;
    if (mode == SpriteBankMode::InMemory)
        ok = loaded->Load(path, m_gammaLevel);
    else if (mode == SpriteBankMode::Mapped)
        ok = loaded->Map(path);
    if (!ok)
        return false;
    m_banks[bank] = std::move(loaded);
    return true;
}

bool SpriteManager::LoadBankFromMemory(uint32_t bank, const uint8_t* data, size_t size)
{
    if (bank >= SpriteBankCount)
        return false;
    auto loaded = std::make_unique<SpriteBank>();
    // No path is given, so ReloadAll passes this bank over and its colours keep the gamma level of
    // this load.
    if (!loaded->LoadFromMemory(data, size, m_gammaLevel))
        return false;
    m_banks[bank] = std::move(loaded);
    return true;
}

void SpriteManager::ReloadAll()
{
    for (auto& bank : m_banks) {
        // Only a bank read from a file can be converted again: its pixels in memory already have
        // the gamma in them, so the originals must come from the file. Mapped banks carry no
        // gamma.
        if (!bank || !bank->HasPixels() || bank->Mode() != SpriteBankMode::InMemory || bank->Path().IsEmpty())
            continue;
        auto reloaded = std::make_unique<SpriteBank>();
        if (reloaded->Load(bank->Path(), m_gammaLevel))
            bank = std::move(reloaded);
    }
}

void SpriteManager::FreeBank(uint32_t bank)
{
    if (bank < SpriteBankCount)
        m_banks[bank].reset();
}

void SpriteManager::FreeAll()
{
    for (int32_t i = SpriteBankCount - 1; i >= 0; --i)
        m_banks[i].reset();
}

const SpriteBank* SpriteManager::Bank(uint32_t bank) const
{
    return bank < SpriteBankCount ? m_banks[bank].get() : nullptr;
}

// Gives null for a bank number out of range, an empty slot, a bank without pixels or an index past
// its end. The record belongs to the bank and dies with it. A non-null result also means that
// Bank() is not null for this id, which the draw methods rely on.
const SpriteRecord* SpriteManager::Find(SpriteId id) const
{
    const SpriteBank* bank = Bank(SpriteBankOf(id));
    return bank && bank->HasPixels() ? bank->Record(SpriteIndexOf(id)) : nullptr;
}

Size SpriteManager::GetSize(SpriteId id) const
{
    const SpriteRecord* r = Find(id);
    return r ? Size{r->width, r->height} : Size{};
}

Point SpriteManager::GetAnchor(SpriteId id) const
{
    const SpriteRecord* r = Find(id);
    return r ? Point{r->anchorX, r->anchorY} : Point{};
}

int32_t SpriteManager::GetKind(SpriteId id) const
{
    const SpriteRecord* r = Find(id);
    return r ? r->Kind() : 0;
}

void SpriteManager::Draw(SpriteId id, const SpriteTarget& target, int32_t x, int32_t y) const
{
    if (const SpriteRecord* r = Find(id))
        DrawPart(id, target, WholeSprite(*r), x, y);
}

void SpriteManager::DrawPart(SpriteId id, const SpriteTarget& target, const Rect& source, int32_t x, int32_t y) const
{
    const SpriteRecord* r = Find(id);
    Rect dst, src;
    if (!r || !ClipSprite(*r, target, x, y, source, dst, src))
        return;
    const uint16_t* pixels = Bank(SpriteBankOf(id))->Pixels();
    if (r->IsRle())
        DrawRle(*r, pixels, target, dst, src, CopyOp{});
    else
        CopyRaw(*r, pixels, target, dst, src);
}

void SpriteManager::DrawBlended(SpriteId id, const SpriteTarget& target, int32_t x, int32_t y, int32_t alpha) const
{
    alpha = std::clamp(alpha, 0, SpriteAlphaOpaque);
    const SpriteRecord* r = Find(id);
    if (!r || alpha == 0)
        return;
    // Raw pictures have no transparency to blend around; they are drawn opaque at every alpha.
    if (alpha == SpriteAlphaOpaque || !r->IsRle()) {
        Draw(id, target, x, y);
        return;
    }
    Rect dst, src;
    if (ClipSprite(*r, target, x, y, WholeSprite(*r), dst, src))
        DrawRle(*r, Bank(SpriteBankOf(id))->Pixels(), target, dst, src, BlendOp{alpha});
}

void SpriteManager::DrawEffect(SpriteId id, const SpriteTarget& target, int32_t x, int32_t y, SpriteEffect effect) const
{
    const SpriteRecord* r = Find(id);
    if (!r)
        return;
    const int32_t e = static_cast<int32_t>(effect);
    if (e < 1 || e > 3) {
        Draw(id, target, x, y);
        return;
    }
    // These effects take their shape from the runs; a raw sprite has none, so nothing is drawn for
    // it.
    if (!r->IsRle())
        return;
    const uint16_t* pixels = Bank(SpriteBankOf(id))->Pixels();
    Rect dst, src;
    if (effect == SpriteEffect::Darken75) {
        if (ClipSprite(*r, target, x, y, WholeSprite(*r), dst, src))
            DrawRle(*r, pixels, target, dst, src, Darken75Op{});
        return;
    }
    if (effect == SpriteEffect::DropShadow) {
        // Only the shadow is drawn here, one pixel left and two down; the sprite itself takes a
        // separate draw.
        if (ClipSprite(*r, target, x - 1, y + 2, WholeSprite(*r), dst, src))
            DrawRle(*r, pixels, target, dst, src, Darken50Op{});
        return;
    }
    // The slanted shadow: every second row of the sprite, each one row lower and one pixel further right,
    // starting K = ceil(H / 2) pixels left of the box and ending on the box's bottom row.
    if (target.pixels == nullptr || target.width <= 0 || target.height <= 0)
        return;
    const int32_t h = r->height;
    // For 5 rows k is 3: rows 0, 2 and 4 are drawn, starting 3, 2 and 1 pixels left of the box.
    // Each lands on a target row of its own, so no pixel is darkened twice.
    const int32_t k = (h + 1) / 2;
    const int64_t x0 = int64_t{x} + r->anchorX - k;
    const int64_t y0 = int64_t{y} + r->anchorY + h - k - 1;
    const uint16_t* p = pixels + r->pixelOffset + 1;
    Darken50Op op;
    for (int32_t row = 0; row < h; ++row) {
        const int64_t dy = y0 + row / 2;
        const int64_t startX = x0 + row / 2;
        // Rows that are not drawn must still be walked, or p would not reach the next row. The
        // tests also leave startX between -width and the target width, so it fits 32 bits below.
        if (row % 2 != 0 || dy < 0 || dy >= target.height || startX >= target.width || startX + r->width <= 0) {
            p = RleSkipRow(p);
            continue;
        }
        const int32_t sx = static_cast<int32_t>(startX);
        p = RleRowClipped(p, TargetRow(target, static_cast<int32_t>(dy)), sx, std::max(sx, 0),
                          std::min(sx + r->width, target.width), op);
    }
}

void SpriteManager::DrawThroughMask(SpriteId sprite, SpriteId mask, const SpriteTarget& target, int32_t x,
                                    int32_t y) const
{
    const SpriteRecord* s = Find(sprite);
    const SpriteRecord* m = Find(mask);
    // The run-length mask supplies only the shape, the raw sprite the colours; equal sizes keep
    // the operation's reads inside the raw picture.
    if (!s || !m || s->IsRle() || !m->IsRle() || s->width != m->width || s->height != m->height)
        return;
    Rect dst, src;
    // Position and anchor come from the raw sprite; the mask's own anchor is not used.
    if (!ClipSprite(*s, target, x, y, WholeSprite(*s), dst, src))
        return;
    const uint16_t* raw = Bank(SpriteBankOf(sprite))->Pixels() + s->pixelOffset;
    DrawRle(*m, Bank(SpriteBankOf(mask))->Pixels(), target, dst, src, ThroughMaskOp{raw, s->width});
}

void SpriteManager::TileRectPart(SpriteId id, const SpriteTarget& target, const Rect& source, const Rect& rect) const
{
    const SpriteRecord* r = Find(id);
    const int32_t w = source.w, h = source.h;
    if (!r || w <= 0 || h <= 0 || rect.w <= 0 || rect.h <= 0 || target.width <= 0 || target.height <= 0)
        return;
    const int64_t columns = (int64_t{rect.w} + w - 1) / w;
    const int64_t rows = (int64_t{rect.h} + h - 1) / h;
    // Only the copies that can reach the target are visited, so a huge rect costs what it shows.
    auto visible = [](int64_t base, int64_t step, int64_t count, int64_t limit, int64_t& first, int64_t& last) {
        // Finds the first copy whose right edge is beyond 0: from base -10 in steps of 4, copies 0
        // and 1 end at -6 and -2, so first is 2.
        first = base + step > 0 ? 0 : (-base - step) / step + 1;
        last = limit > base ? std::min(count, (limit - base + step - 1) / step) : 0;
    };
    int64_t j0, j1, i0, i1;
    visible(int64_t{rect.x} + r->anchorX, w, columns, target.width, j0, j1);
    visible(int64_t{rect.y} + r->anchorY, h, rows, target.height, i0, i1);
    for (int64_t i = i0; i < i1; ++i) {
        for (int64_t j = j0; j < j1; ++j) {
            const Rect part{source.x, source.y, static_cast<int32_t>(std::min<int64_t>(w, rect.w - j * w)),
                            static_cast<int32_t>(std::min<int64_t>(h, rect.h - i * h))};
            // DrawPart adds the anchor itself, so the position is passed without it; only the
            // visibility test above had to include it.
            DrawPart(id, target, part, Wide(rect.x + j * w), Wide(rect.y + i * h));
        }
    }
}

// ---- The surface forms.

void SpriteManager::Draw(SpriteId id, Surface& surface, int32_t x, int32_t y) const
{
    Draw(id, TargetOf(surface), x, y);
}

void SpriteManager::DrawPart(SpriteId id, Surface& surface, const Rect& source, int32_t x, int32_t y) const
{
    DrawPart(id, TargetOf(surface), source, x, y);
}

void SpriteManager::DrawBlended(SpriteId id, Surface& surface, int32_t x, int32_t y, int32_t alpha) const
{
    DrawBlended(id, TargetOf(surface), x, y, alpha);
}

void SpriteManager::DrawEffect(SpriteId id, Surface& surface, int32_t x, int32_t y, SpriteEffect effect) const
{
    DrawEffect(id, TargetOf(surface), x, y, effect);
}

void SpriteManager::DrawThroughMask(SpriteId sprite, SpriteId mask, Surface& surface, int32_t x, int32_t y) const
{
    DrawThroughMask(sprite, mask, TargetOf(surface), x, y);
}

void SpriteManager::TileRect(SpriteId id, Surface& surface, const Rect& rect) const
{
    // The record is needed here for the sprite's size; an unknown id draws nothing.
    if (const SpriteRecord* r = Find(id))
        TileRectPart(id, TargetOf(surface), WholeSprite(*r), rect);
}

void SpriteManager::TileRectPart(SpriteId id, Surface& surface, const Rect& source, const Rect& rect) const
{
    TileRectPart(id, TargetOf(surface), source, rect);
}
