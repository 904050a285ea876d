#pragma once

// PuzzleMapDialog: the obelisk puzzle, a greyed half-size picture of the map around the buried ultimate
// artifact under 45 cover pieces (9 x 5, on a 28-pixel pitch), of which the player has uncovered as many
// as the visited obelisks allow. Opened by an obelisk's visit with the pieces that visit uncovered, those
// fade out from half a second on, by 32 of 255 every 100 ms; opened from the menu nothing fades and no
// timer runs. A tap closes it (0) and takes its timers with it.

#include <cstdint>

#include "vuvoz/gfx/Surface.h"
#include "vuvoz/ui/FramedDialog.h"

class Player;

class PuzzleMapDialog : public FramedDialog {
public:
    static constexpr int32_t PictureWidth = 251;
    static constexpr int32_t PictureHeight = 139;
    static constexpr int32_t PieceSize = 29;
    static constexpr int32_t PiecePitch = 28;
    static constexpr int32_t PieceColumns = 9;
    static constexpr uint32_t FadeDelayMs = 500;
    static constexpr uint32_t FadeStepMs = 100;
    static constexpr uint8_t FadeStep = 32;

    PuzzleMapDialog(ViewDispatcher* owner, const Player& player, int32_t newPieces);

    Size GetContentSize() override { return Size{280, 189}; }
    void OnCreate() override;
    void DrawBody(const Rect& bodyRect) override;
    void OnTimer(int32_t param) override;
    void OnPenUp(Point point) override;
    void OnCommand(View* sender, int32_t code, int32_t value) override;

    // Builds the map picture and the cover piece.
    void DrawPuzzle();

    uint8_t FadeAlpha() const { return m_fadeAlpha; }
    int32_t NewPieces() const { return m_newPieces; }
    const Surface& MapImage() const { return m_mapImage; }
    // The picture frame in screen coordinates: (x + w/2 - 127, y + 20, 255, 143) of the client rect.
    Rect PictureFrame() const;

private:
    void Close(int32_t result);

    uint8_t m_fadeAlpha;
    uint16_t m_newPieces;
    const Player& m_player;
    Surface m_mapImage;
    Surface m_pieceImage;
};
