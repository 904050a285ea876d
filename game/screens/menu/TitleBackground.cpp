/*
 * Loads the menu's two pictures and paints each frame from them: the scrolled picture first, the
 * credits next, the overlay last, so that the plate is also blended over a credits line beneath
 * it. Take works in locals and commits them only when both pictures have passed. Block rows not
 * decoded at the load are decoded by DrawFrame just before it copies them, from coded bytes kept
 * until the last row is done. One counter drives the scroll and another the credits; DrawFrame
 * advances both.
 */
#include "game/screens/menu/TitleBackground.h"

#include <algorithm>
#include <cstring>

#include "game/media/TextComposer.h"
#include "game/media/TextStylePreset.h"
#include "vuvoz/gfx/Fill.h"
#include "vuvoz/gfx/PixDecoder.h"
#include "vuvoz/io/FileStream.h"
#include "vuvoz/io/MemoryStream.h"

namespace {

// Bytes of one overlay group: two alphas, two colours.
constexpr size_t OverlayGroupBytes = 6;
// The credits band: ten slots of 14 rows, the first at y = 83 when a line has just entered.
constexpr int32_t CreditsSlots = 10;
constexpr int32_t CreditsLineHeight = 14;
constexpr int32_t CreditsTop = 83;
// Lines fade in over 50 rows from y = 70 and out over 50 rows up to y = 210.
constexpr int32_t CreditsFadeInStart = 70;
constexpr int32_t CreditsOpaqueStart = 120;
constexpr int32_t CreditsOpaqueEnd = 160;
constexpr int32_t CreditsFadeOutEnd = 210;
constexpr int32_t CreditsFadeRows = 50;

// Opacity of a credits line whose top is at screen row y. A line enters at y = 209 with 255 * 1 /
// 50 = 5, is solid from 160 up to 120 and has faded to 255 * 13 / 50 = 66 at y = 83. The clamp at
// 0 keeps a row outside the band from turning into a huge unsigned value.
uint32_t CreditsAlpha(int32_t y)
{
    if (y < CreditsOpaqueStart)
        return static_cast<uint32_t>(std::max(0, 255 * (y - CreditsFadeInStart) / CreditsFadeRows));
    if (y <= CreditsOpaqueEnd)
        return 255;
    return static_cast<uint32_t>(std::max(0, 255 * (CreditsFadeOutEnd - y) / CreditsFadeRows));
}

// Builds the value low byte first, so it depends neither on the address being aligned nor on the
// machine's byte order.
uint16_t ReadU16(const uint8_t* bytes)
{
    return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
}

}  // namespace

bool TitleBackground::Load(const String& path)
{
    MemoryStream file;
    static_assert(LargestFileSize <= UINT32_MAX);
    if (!ReadWholeFile(path, file, static_cast<uint32_t>(LargestFileSize))) {
        *this = TitleBackground();
        return false;
    }
    const uint8_t* data = file.Data();
    const uint32_t size = file.Size();
    return Take(data, size, &file);
}

bool TitleBackground::LoadFromMemory(const uint8_t* data, uint32_t size)
{
    return Take(data, size, nullptr);
}

bool TitleBackground::Take(const uint8_t* data, uint32_t size, MemoryStream* file)
{
    // Nothing of an earlier picture stays: a refused file shows black.
    *this = TitleBackground();
    uint32_t offset = 0;
    const uint8_t* pictureBytes = nullptr;
    uint32_t pictureLength = 0;
    const uint8_t* overlayBytes = nullptr;
    uint32_t overlayLength = 0;
    if (data == nullptr || !NextFramedPix(data, size, offset, pictureBytes, pictureLength) ||
        !NextFramedPix(data, size, offset, overlayBytes, overlayLength))
        return false;

    // The scrolling picture, of a fixed size, has the rows of the first frame decoded now and its other
    // rows read, so that a fault anywhere in it refuses it. The overlay, sized by its own header, has its
    // coded data checked whole before anything is allocated for it, and is then decoded whole.
    ImageDecoder decoder;
    PixHeader header;
    if (!decoder.ReadHeader(pictureBytes, pictureLength, &header) || header.width != PictureWidth ||
        header.height != PictureHeight)
        return false;
    Surface picture = Surface::ForOverwrite(Size{PictureWidth, PictureHeight});
    std::vector<ImageDecoder::BlockRowStart> starts;
    if (picture.IsEmpty() ||
        !decoder.DecodeTop(picture.Pixels(), size_t{picture.PixelCount()} * sizeof(uint16_t), PixFormat::Rgb565,
                           FirstFrameRows, starts))
        return false;
    decoder.Finish();

    Overlay overlay;
    // An odd width is refused because each overlay group covers two pixels.
    if (!decoder.ReadHeader(overlayBytes, overlayLength, &header) || header.width % 2 != 0 || !decoder.CheckCodedData())
        return false;
    overlay.width = header.width;
    overlay.height = header.height;
    overlay.pixels.resize(decoder.OutputBytes(PixFormat::Rgb565AlphaPairs));
    if (overlay.pixels.size() != size_t(overlay.width / 2) * size_t(overlay.height) * OverlayGroupBytes ||
        !decoder.Decode(overlay.pixels.data(), overlay.pixels.size(), PixFormat::Rgb565AlphaPairs))
        return false;
    decoder.Finish();
    // BlendPixel wants alphas of 0-31, so the decoded bytes lose their low three bits: 255 becomes
    // 31, and anything below 8 becomes 0.
    for (size_t group = 0; group < overlay.pixels.size(); group += OverlayGroupBytes) {
        overlay.pixels[group] >>= 3;
        overlay.pixels[group + 1] >>= 3;
    }

    m_picture = std::move(picture);
    m_overlay = std::move(overlay);
    const int32_t blockRows = PictureHeight / 8;
    // Rounded up to whole block rows: 240 rows make 30 of the 90, which leaves 60 for later
    // frames.
    const int32_t decoded = (FirstFrameRows + 7) / 8;
    m_blockRowDecoded.assign(size_t(blockRows), 0);
    std::fill_n(m_blockRowDecoded.begin(), decoded, uint8_t{1});
    m_blockRowsLeft = blockRows - decoded;
    if (m_blockRowsLeft > 0) {
        m_blockRowStarts = std::move(starts);
        if (file != nullptr) {
            // pictureBytes points into the stream's buffer, so this relies on the move handing
            // that buffer over at the same address.
            m_file = std::move(*file);
            m_pictureCode = pictureBytes;
        } else {
            m_pictureCopy.assign(pictureBytes, pictureBytes + pictureLength);
            m_pictureCode = m_pictureCopy.data();
        }
        m_pictureCodeLength = pictureLength;
    }
    return true;
}

void TitleBackground::DecodeBlockRow(int32_t blockRow)
{
    uint8_t& decoded = m_blockRowDecoded[size_t(blockRow)];
    if (decoded != 0)
        return;
    // Marked before the decoding, so that a row that fails is blacked out and counted once and not
    // tried again.
    decoded = 1;
    // The picture was read whole at the load, so the row decodes; were it refused all the same, its rows
    // would show black rather than what the memory held.
    ImageDecoder decoder;
    if (!decoder.ReadHeader(m_pictureCode, m_pictureCodeLength) ||
        !decoder.DecodeBlockRow(m_picture.Pixels(), size_t{m_picture.PixelCount()} * sizeof(uint16_t),
                                PixFormat::Rgb565, m_blockRowStarts, blockRow))
        for (int32_t y = blockRow * 8; y < blockRow * 8 + 8; ++y)
            std::memset(m_picture.Row(y), 0, size_t(PictureWidth) * sizeof(uint16_t));
    if (--m_blockRowsLeft > 0)
        return;
    // Every row is decoded: the coded bytes are not needed any more.
    m_file = MemoryStream();
    m_pictureCopy = std::vector<uint8_t>();
    m_pictureCode = nullptr;
    m_pictureCodeLength = 0;
    m_blockRowStarts = std::vector<ImageDecoder::BlockRowStart>();
}

void TitleBackground::DecodeRowsShownAt(int32_t offset, int32_t screenRows)
{
    if (m_blockRowsLeft == 0)
        return;
    // Several screen rows fall into one block row; the flag in DecodeBlockRow makes the repeats
    // cheap. At offset 1, screen row 0 shows picture row 719 in block row 89, and screen rows 1 to
    // 8 show block row 0.
    for (int32_t y = 0; y < screenRows; ++y)
        DecodeBlockRow((PictureHeight - offset + y) % PictureHeight / 8);
}

void TitleBackground::DecodeWholePicture()
{
    for (int32_t blockRow = 0; blockRow < PictureHeight / 8 && m_blockRowsLeft > 0; ++blockRow)
        DecodeBlockRow(blockRow);
}

void TitleBackground::StartCredits()
{
    m_creditsRunning = true;
    m_creditsFinished = false;
    // DrawCredits advances the counter even while the credits are off, so it has to be set back
    // here for the roll to begin at the first line.
    m_creditsCounter = CreditsStart;
}

void TitleBackground::DrawFrame(Surface& backBuffer, const std::vector<String>& credits)
{
    // Two frames share each offset: counters 0 and 1 give 0, counters 2 and 3 give 1. After 1440
    // frames the picture is back where it began.
    const int32_t offset = static_cast<int32_t>((m_frameCounter / 2) % PictureHeight);
    ++m_frameCounter;
    // With an empty back buffer the scroll still moves on, but the credits stand still.
    if (backBuffer.IsEmpty())
        return;
    if (!m_picture.IsEmpty())
        DecodeRowsShownAt(offset, std::min(backBuffer.Height(), PictureHeight));
    DrawPicture(backBuffer, offset);
    DrawCredits(backBuffer, credits);
    DrawOverlay(backBuffer);
}

void TitleBackground::DrawPicture(Surface& backBuffer, int32_t offset) const
{
    if (m_picture.IsEmpty()) {
        Fill(backBuffer, 0, 255);
        return;
    }
    // Screen row y shows picture row (720 - offset + y) mod 720: the picture moves down as offset grows.
    const int32_t rows = std::min(backBuffer.Height(), PictureHeight);
    const size_t rowBytes = size_t(std::min(backBuffer.Width(), PictureWidth)) * sizeof(uint16_t);
    for (int32_t y = 0; y < rows; ++y) {
        const int32_t source = (PictureHeight - offset + y) % PictureHeight;
        std::memcpy(backBuffer.Row(y), m_picture.Row(source), rowBytes);
    }
}

void TitleBackground::DrawCredits(Surface& backBuffer, const std::vector<String>& credits)
{
    ++m_creditsCounter;
    if (!m_creditsRunning)
        return;
    const int32_t n = m_creditsCounter;
    bool drewLine = false;
    for (int32_t slot = 0; slot < CreditsSlots; ++slot) {
        const int32_t line = n / CreditsLineHeight - CreditsSlots + slot;
        if (line < 0 || line >= static_cast<int32_t>(credits.size()))
            continue;
        const int32_t y = CreditsTop - n % CreditsLineHeight + CreditsLineHeight * slot;
        TextStyle style = TextStylePreset::Body;
        style.draw.decoration = static_cast<int32_t>(TextDecoration::Outline);
        style.draw.alpha = static_cast<uint8_t>(CreditsAlpha(y));
        const Rect band{0, y, backBuffer.Width(), CreditsLineHeight};
        TheTextComposer.Draw(style, backBuffer, Point{0, y}, credits[static_cast<size_t>(line)], band, AlignTop,
                             Point{0, 0});
        drewLine = true;
    }
    if (!drewLine)
        m_creditsFinished = true;
}

uint16_t TitleBackground::BlendPixel(uint16_t screen, uint16_t overlay, uint32_t alpha)
{
    const uint32_t s = overlay;
    const uint32_t d = screen;
    // 32784 is 0x8010, half a step for red (0x8000) and for blue (0x10), so these are rounded
    // where green is cut off. The masks drop the high bits left by a negative difference that
    // wrapped. Alpha 0 returns the screen pixel unchanged; 31 is just short of opaque, as 0xFFFF
    // over 0x0000 gives 0xF7BE.
    const uint32_t rb = (((((s & 0xF81Fu) - (d & 0xF81Fu)) * alpha + 32784u) >> 5) + (d & 0xF81Fu)) & 0xF81Fu;
    const uint32_t g = (((((s & 0x7E0u) - (d & 0x7E0u)) * alpha) >> 5) + (d & 0x7E0u)) & 0x7E0u;
    return static_cast<uint16_t>(rb | g);
}

void TitleBackground::DrawOverlay(Surface& backBuffer) const
{
    const int32_t groups = m_overlay.width / 2;
    for (int32_t r = 0; r < m_overlay.height; ++r) {
        const int32_t y = OverlayY + r;
        if (y < 0 || y >= backBuffer.Height())
            continue;
        uint16_t* row = backBuffer.Row(y);
        const uint8_t* group = m_overlay.pixels.data() + size_t(r) * size_t(groups) * OverlayGroupBytes;
        for (int32_t k = 0; k < groups; ++k, group += OverlayGroupBytes) {
            const int32_t x = OverlayX + 2 * k;
            // The alphas lie in reverse order: group[1] belongs to the left pixel, group[0] to the
            // right. Each pixel is clipped by itself, so the screen's edge may cut a group in
            // half.
            if (x >= 0 && x < backBuffer.Width())
                row[x] = BlendPixel(row[x], ReadU16(group + 2), group[1]);
            if (x + 1 >= 0 && x + 1 < backBuffer.Width())
                row[x + 1] = BlendPixel(row[x + 1], ReadU16(group + 4), group[0]);
        }
    }
}
