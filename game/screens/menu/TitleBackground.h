#pragma once

// TitleBackground: what the main menu shows behind its buttons. A 320 x 720 picture scrolls down the
// screen one row every second painted frame and wraps round; a title plate with soft edges is blended
// over it at (45, 4); on request the credits roll up through the middle of the screen, each line fading
// in below and out above. The speed is tied to the painted frames, not to time.
//
// game.pix holds both pictures, each behind a u32 length. The file is untrusted: a length beyond the
// file, a scrolling picture that is not 320 x 720 or an overlay that does not decode refuses the whole
// file, and the menu then shows black behind its buttons (the credits still roll).
//
// The picture is read whole at the load, so that a damaged one is refused then, but only its top rows,
// those of the first frame, are decoded: each later row of 8 x 8 blocks is decoded by the first frame that
// shows it (the next is the picture's bottom row, at the third frame), so the menu's first frame does not
// wait for the two thirds of the picture it does not show.

#include <cstdint>
#include <vector>

#include "vuvoz/base/String.h"
#include "vuvoz/gfx/PixDecoder.h"
#include "vuvoz/gfx/PixFormat.h"
#include "vuvoz/gfx/Surface.h"
#include "vuvoz/io/MemoryStream.h"

class TitleBackground {
public:
    static constexpr int32_t PictureWidth = 320;
    static constexpr int32_t PictureHeight = 720;
    static constexpr int32_t OverlayX = 45;
    static constexpr int32_t OverlayY = 4;
    // The picture rows the first frame shows, decoded at the load.
    static constexpr int32_t FirstFrameRows = 240;
    // StartCredits puts the counter here; the first frame after it draws line 0 entering at the bottom.
    static constexpr int32_t CreditsStart = 15;
    // The largest game.pix: both pictures behind their lengths, the scrolling one at its size and the
    // overlay at the largest the format holds.
    static constexpr uint64_t LargestFileSize =
        8 + PixLargestImageBytes(PictureWidth, PictureHeight) + PixLargestImageBytes(PixMaxDimension, PixMaxDimension);

    // The title plate as the decoder gives it, two pixels a group of six bytes: alpha of the second pixel,
    // alpha of the first, then the first and the second colour (u16 RGB565 each). The alphas are kept
    // at 0-31.
    struct Overlay {
        std::vector<uint8_t> pixels;
        int32_t width = 0;
        int32_t height = 0;
    };

    // Reads the file (a game path); false, and nothing drawn behind the menu, when it is missing or
    // refused. The frame counter starts again either way.
    [[nodiscard]] bool Load(const String& path);
    // The same from the file's bytes.
    [[nodiscard]] bool LoadFromMemory(const uint8_t* data, uint32_t size);
    bool IsLoaded() const { return !m_picture.IsEmpty(); }

    // One painted frame onto the back buffer: the scrolled picture (black without one), the credits
    // lines while they run (the lines of the text list, drawn by the game's text composer), the overlay.
    // Advances the animation.
    void DrawFrame(Surface& backBuffer, const std::vector<String>& credits);

    void StartCredits();
    void StopCredits() { m_creditsRunning = false; }
    bool CreditsRunning() const { return m_creditsRunning; }
    bool CreditsFinished() const { return m_creditsFinished; }

    uint32_t FrameCounter() const { return m_frameCounter; }
    int32_t CreditsCounter() const { return m_creditsCounter; }
    // The picture; only its rows shown so far are sure to be decoded (all of them after DecodeWholePicture).
    const Surface& Picture() const { return m_picture; }
    void DecodeWholePicture();
    const Overlay& GetOverlay() const { return m_overlay; }

    // One pixel of the overlay mixed over a screen pixel with an alpha of 0-31: red and blue packed in one
    // word so that one multiplication serves both, in unsigned wrap-around on purpose.
    static uint16_t BlendPixel(uint16_t screen, uint16_t overlay, uint32_t alpha);

private:
    // Takes the file's bytes, kept in `file` when given (else copied as far as the picture needs them).
    bool Take(const uint8_t* data, uint32_t size, MemoryStream* file);
    // Decodes the block rows of the picture that the screen's rows show at the offset.
    void DecodeRowsShownAt(int32_t offset, int32_t screenRows);
    void DecodeBlockRow(int32_t blockRow);
    void DrawPicture(Surface& backBuffer, int32_t offset) const;
    void DrawCredits(Surface& backBuffer, const std::vector<String>& credits);
    void DrawOverlay(Surface& backBuffer) const;

    Surface m_picture;
    // The picture's coded bytes while rows of it are still to be decoded: in the file's bytes, or a copy.
    MemoryStream m_file;
    std::vector<uint8_t> m_pictureCopy;
    const uint8_t* m_pictureCode = nullptr;
    uint32_t m_pictureCodeLength = 0;
    std::vector<ImageDecoder::BlockRowStart> m_blockRowStarts;
    std::vector<uint8_t> m_blockRowDecoded;  // by block row: non-zero once decoded
    int32_t m_blockRowsLeft = 0;
    uint32_t m_frameCounter = 0;
    Overlay m_overlay;
    bool m_creditsFinished = false;
    int32_t m_creditsCounter = 0;
    bool m_creditsRunning = false;
};
