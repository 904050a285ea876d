/*
 * Shows the map picture and lays cover pieces over the parts still hidden. OnCreate builds the
 * picture and a single cover piece, and each redraw copies them, repeating the piece at every
 * covered place. When there are newly uncovered pieces, a chain of timers lowers m_fadeAlpha and
 * asks for a redraw until they are gone. A tap and a button click both go through Close, which
 * removes the timers first.
 */
#include "game/dialogs/info/PuzzleMapDialog.h"

#include <algorithm>

#include "game/dialogs/info/MapPicturePainter.h"
#include "game/media/DrawingRoutines.h"
#include "game/media/SpriteManager.h"
#include "game/media/TextComposer.h"
#include "game/media/TextStylePreset.h"
#include "game/media/UiText.h"
#include "game/model/heroes/Player.h"
#include "game/model/program/GameServices.h"
#include "game/model/world/PlayerVisibility.h"
#include "game/model/world/World.h"
#include "vuvoz/gfx/Blit.h"
#include "vuvoz/gfx/Downscale.h"
#include "vuvoz/gfx/Line.h"
#include "vuvoz/gfx/Shade.h"
#include "vuvoz/ui/ViewDispatcher.h"

namespace {

constexpr int32_t PuzzleMapTitle = 41;  // "Puzzle Map"
constexpr int32_t WorkWidth = 2 * PuzzleMapDialog::PictureWidth;
constexpr int32_t WorkHeight = 2 * PuzzleMapDialog::PictureHeight;

}  // namespace

PuzzleMapDialog::PuzzleMapDialog(ViewDispatcher* owner, const Player& player, int32_t newPieces)
    : FramedDialog(owner, player.Colour()), m_player(player)
{
    const int32_t revealed = RevealedPuzzlePieces(player);
    // No more pieces can fade than are uncovered: a newPieces of 5 with 3 uncovered becomes 3.
    m_newPieces = static_cast<uint16_t>(std::clamp(newPieces, 0, revealed));
    m_fadeAlpha = m_newPieces != 0 ? 255 : 0;
}

void PuzzleMapDialog::OnCreate()
{
    DrawPuzzle();
    if (m_newPieces != 0 && Owner() != nullptr)
        Owner()->AddTimer(FadeDelayMs, 0, this);
}

void PuzzleMapDialog::DrawPuzzle()
{
    Surface work(Size{WorkWidth, WorkHeight});
    m_mapImage.Create(Size{PictureWidth, PictureHeight});
    const World* world = Services().world;
    MapPicturePainter* painter = InstalledMapPicturePainter();
    // The land around the artifact's cell, the cell in the middle of the work picture.
    if (world != nullptr && painter != nullptr && !work.IsEmpty())
        painter->DrawPuzzlePicture(work, world->ultimateCell);
    if (!m_mapImage.IsEmpty()) {
        DownscaleAverage(work, m_mapImage, 1);
        GreyRect(m_mapImage, m_mapImage.Bounds());
    }

    m_pieceImage.Create(Size{PieceSize, PieceSize});
    if (!m_pieceImage.IsEmpty()) {
        FrameRect(m_pieceImage, m_pieceImage.Bounds(), 0, 255);
        const Rect inside{1, 1, PieceSize - 2, PieceSize - 2};
        TheSpriteManager.TileRect(UiSprite::Background, m_pieceImage, inside);
        DarkenRect75(m_pieceImage, inside);
        DrawBevel(m_pieceImage, inside, 0);
    }
}

void PuzzleMapDialog::OnTimer(int32_t)
{
    // Each tick arms the next until the alpha reaches 0: 255, 223 and so on down to 31, which the
    // eighth tick turns to 0. The test comes before the subtraction, so the unsigned value cannot
    // wrap below 0.
    if (m_fadeAlpha < FadeStep + 1) {
        m_fadeAlpha = 0;
    } else {
        m_fadeAlpha = static_cast<uint8_t>(m_fadeAlpha - FadeStep);
        if (Owner() != nullptr)
            Owner()->AddTimer(FadeStepMs, 0, this);
    }
    Invalidate();
}

void PuzzleMapDialog::Close(int32_t result)
{
    // The timers were added with a pointer to this dialog, so they are removed before it ends.
    if (Owner() != nullptr)
        Owner()->RemoveTimers(this);
    EndDialog(result);
}

void PuzzleMapDialog::OnPenUp(Point)
{
    Close(DialogOk);
}

void PuzzleMapDialog::OnCommand(View* sender, int32_t code, int32_t)
{
    if (code == NotifyClick)
        Close(sender != nullptr ? sender->Id() : DialogOk);
}

Rect PuzzleMapDialog::PictureFrame() const
{
    const Rect dialog = AbsoluteRect();
    const Rect client{dialog.x + FrameMargin, dialog.y + FrameMargin, dialog.w - 2 * FrameMargin,
                      dialog.h - 2 * FrameMargin};
    return Rect{client.x + client.w / 2 - PictureWidth / 2 - 2, client.y + 20, PictureWidth + 4, PictureHeight + 4};
}

void PuzzleMapDialog::DrawBody(const Rect& body)
{
    Surface* surface = BackBuffer();
    if (surface == nullptr)
        return;
    TheTextComposer.Draw(TextStylePreset::Title, *surface, Point{body.x, body.y}, UiTextString(PuzzleMapTitle), body,
                         AlignTop, Point{0, 0});
    const Rect frame = PictureFrame();
    DrawBevel(*surface, frame, ButtonPressedFlag);
    FrameRect(*surface, Rect{frame.x + 1, frame.y + 1, frame.w - 2, frame.h - 2}, 0, 255);
    Blit(m_mapImage, *surface, Point{frame.x + 2, frame.y + 2});

    const auto& order = m_player.PuzzleOrder();
    const int32_t revealed = std::clamp(RevealedPuzzlePieces(m_player), 0, PuzzlePieceCount);
    // Gives the top left corner of the i-th piece in the player's order. Piece 13 is in column 4
    // of row 1, so 112 across and 28 down from the inset. The remainder brings a number past the
    // last piece back into the grid.
    auto pieceAt = [&](int32_t i, int32_t inset) {
        const int32_t p = order[static_cast<size_t>(i)] % PuzzlePieceCount;
        return Point{frame.x + inset + PiecePitch * (p % PieceColumns),
                     frame.y + inset + PiecePitch * (p / PieceColumns)};
    };
    // Pieces are 29 wide on a pitch of 28, so neighbours share a one-pixel border line, and nine
    // of them span 9 * 28 + 1 = 253, the frame less one pixel on each side.
    for (int32_t i = revealed; i < PuzzlePieceCount; ++i)
        Blit(m_pieceImage, *surface, pieceAt(i, 1));
    if (m_fadeAlpha != 0) {
        const Rect inner{1, 1, PieceSize - 2, PieceSize - 2};
        // With 12 uncovered and 3 of them new, entries 9 to 11 of the order fade. Only the inside
        // of the piece is blended, without its black border.
        for (int32_t i = std::max(0, revealed - m_newPieces); i < revealed; ++i)
            BlitRect(m_pieceImage, *surface, inner, pieceAt(i, 2), m_fadeAlpha);
    }
}
