/*
 * Paints the map as small rectangles in a diamond projection and lets the pen choose the cell to
 * centre on. BuildBitmap stores one terrain colour per cell when the screen is created; Draw then
 * lays cells, heroes and the marker over the background, in that order. MapOrigin, CellCorner and
 * CellAtPoint share the projection and must change together. During a drag only m_penCell moves,
 * so the map stays still under the pen; releasing it passes that cell to CenterOn, which shifts
 * the whole picture.
 */
#include "game/screens/hero/WorldOverviewScreen.h"

#include <algorithm>

#include "game/media/DrawingRoutines.h"
#include "game/media/SpriteManager.h"
#include "game/model/castles/Castle.h"
#include "game/model/heroes/Hero.h"
#include "game/model/heroes/Player.h"
#include "game/model/mapobjects/Avatar.h"
#include "game/model/mapobjects/OwnableConstruction.h"
#include "game/model/program/Game.h"
#include "game/model/program/GameServices.h"
#include "game/model/program/Globals.h"
#include "game/model/world/FogMap.h"
#include "game/model/world/Terrain.h"
#include "game/model/world/World.h"
#include "game/screens/hero/OverviewColours.h"
#include "game/widgets/IconButton.h"
#include "game/widgets/PlayerColours.h"
#include "vuvoz/gfx/Fill.h"
#include "vuvoz/gfx/Line.h"

namespace {

constexpr int32_t BarHeight = 21;
constexpr int32_t BarId = 65557;
constexpr int8_t Impassable = -1;
// The terrain of a cell on the overview: its third corner.
constexpr int OverviewCorner = 2;

// Division rounded toward minus infinity (the view's edges may lie on either side of the map).
int64_t FloorDiv(int64_t a, int64_t b)
{
    // C++ division truncates toward zero, so a remainder with operands of opposite sign needs one
    // less: -7 / 3 gives -2 and is corrected to -3, while -6 / 3 stays -2.
    const int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

}  // namespace

// ---- OverviewBar.

OverviewBar::OverviewBar(ViewDispatcher* owner, CommandListener* listener, const Rect& rect)
    : ScreenToolbar(owner, rect, BarId, Band{41, 31, true})
{
    // Both zoom buttons start enabled, which fits the starting scale of 3 between the limits 1 and
    // 4. Later changes of scale go through UpdateZoomButtons.
    m_zoomIn =
        AddNewChild<IconButton>(owner, listener, Rect{0, 1, 20, 20}, UiSprite::ZoomIn, ZoomInId, ViewVisibleEnabled);
    m_zoomOut =
        AddNewChild<IconButton>(owner, listener, Rect{20, 1, 20, 20}, UiSprite::ZoomOut, ZoomOutId, ViewVisibleEnabled);
    AddExitButton(listener, ExitId);
}

// ---- WorldOverviewScreen.

WorldOverviewScreen::WorldOverviewScreen(ViewDispatcher* owner) : GameView(owner, GameViewIndex::Adventure, false)
{
    const Rect v = GetRect();
    m_bar = AddNewChild<OverviewBar>(owner, this, Rect{v.x, v.y + v.h - BarHeight, v.w, BarHeight});
    BuildBitmap();
}

void WorldOverviewScreen::CenterOn(MapPoint cell)
{
    const World* world = Services().world;
    // The size test also protects std::clamp, whose upper bound may not lie below its lower one,
    // as it would at -1 for an empty map.
    if (world != nullptr && world->Width() > 0 && world->Height() > 0) {
        cell.x = std::clamp(cell.x, 0, world->Width() - 1);
        cell.y = std::clamp(cell.y, 0, world->Height() - 1);
    }
    m_chosen = cell;
    Invalidate();
}

void WorldOverviewScreen::BuildBitmap()
{
    // The sizes are zeroed first and set again only once the buffer is ready. After an early
    // return they match no loaded map, so Draw leaves the cells out instead of reading a missing
    // buffer.
    m_bitmap.Free();
    m_bitmapWidth = 0;
    m_bitmapHeight = 0;
    const World* world = Services().world;
    if (world == nullptr || world->Width() <= 0 || world->Height() <= 0)
        return;
    const int32_t w = world->Width(), h = world->Height();
    // A true result ends the build here, with the sizes still zero.
    if (!m_bitmap.Resize(static_cast<uint32_t>(w) * static_cast<uint32_t>(h)))
        return;
    m_bitmapWidth = w;
    m_bitmapHeight = h;
    uint16_t* out = m_bitmap.Data();
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const uint32_t cell = world->CellAt(x, y);
            const uint16_t colour = OverviewTerrainColours[CornerKind(cell, OverviewCorner)];
            // The picture is a shade darker than the table: only decoration 0 keeps the table's colour. An
            // empty cell (NoDecoration) is dimmed too; what lies on a cell is darkened again when drawn.
            *out++ = CellDecorationOf(cell) != 0 ? ThreeQuarters(colour) : colour;
        }
}

// Cancels the chosen cell's own projection and adds half the view's height. At scale 3 with cell
// (10, 4) chosen and a view 200 high, this gives x -18 and y 100 - 42 = 58. CellCorner adds half
// the width itself, so x carries no such term.
Point WorldOverviewScreen::MapOrigin() const
{
    const int32_t s = m_scale;
    return Point{-s * (m_chosen.x - m_chosen.y), GetRect().h / 2 - s * (m_chosen.x + m_chosen.y)};
}

Point WorldOverviewScreen::CellCorner(MapPoint cell) const
{
    const Rect v = GetRect();
    const Point o = MapOrigin();
    const int32_t s = m_scale;
    // One step in x moves a cell right and down by s, one step in y left and down by s. For the
    // chosen cell the terms of MapOrigin cancel, leaving the view's centre.
    return Point{v.x + v.w / 2 + o.x + s * (cell.x - cell.y), v.y + o.y + s * (cell.x + cell.y)};
}

// Inverts the projection: c is x + y and d is x - y, so half their sum is x. At scale 3, a point
// 42 down and 18 right of the middle gives c 14 and d 6, hence cell (10, 4). Three pixels further
// right d is 7, and halving 21 still gives x 10, so both halves of the 2s wide cell lead to it.
MapPoint WorldOverviewScreen::CellAtPoint(Point q) const
{
    const int32_t s = m_scale;
    const int32_t c = q.y / s;
    const int32_t d = (q.x - GetRect().w / 2) / s;
    const int32_t x = (c + d) / 2;
    return MapPoint{x, c - x};
}

void WorldOverviewScreen::UpdateZoomButtons()
{
    m_bar->ZoomIn()->SetEnabled(m_scale < MaxScale);
    m_bar->ZoomOut()->SetEnabled(m_scale > MinScale);
    m_bar->ZoomIn()->Invalidate();
    m_bar->ZoomOut()->Invalidate();
    Invalidate();
}

bool WorldOverviewScreen::Update(int32_t /*elapsed*/)
{
    Invalidate();
    return true;
}

// Repaints the whole view. Without an active human there is no fog, and the entire map is shown.
void WorldOverviewScreen::Draw()
{
    Surface* surface = BackBuffer();
    if (surface == nullptr)
        return;
    const Rect v = AbsoluteRect();
    FillRect(*surface, v, OverviewBackground, 255);
    const World* world = Services().world;
    if (world == nullptr)
        return;
    const Player* human = world->ActiveHuman();
    const FogMap* fog = human != nullptr ? &human->Fog() : nullptr;
    // DrawCells indexes the bitmap with the world's width, so a bitmap built for another size must
    // not be used.
    if (m_bitmapWidth == world->Width() && m_bitmapHeight == world->Height())
        DrawCells(*surface, *world, fog, v);
    DrawHeroes(*surface, *world, fog, v);

    const int32_t s = m_scale;
    const MapPoint marked = m_penHeld ? m_penCell : m_chosen;
    const Point corner = CellCorner(marked);
    // The frame is centred on the cell's corner and grows with the scale: at scale 3 it is 48 x 54
    // pixels, starting 24 left of the corner and 27 above it.
    FrameRect(*surface, Rect{corner.x - 8 * s, corner.y - 9 * s, 16 * s, 18 * s},
              m_penHeld ? OverviewPenMarker : OverviewMarker, 255);
}

// Paints row by row, with layers whose order matters: terrain, decoration shade, fog shade, then
// owners. Positions are computed in 64 bits and narrowed only for cells near the view.
void WorldOverviewScreen::DrawCells(Surface& surface, const World& world, const FogMap* fog, const Rect& v)
{
    const int32_t s = m_scale;
    const int32_t w = world.Width(), h = world.Height();
    const Point o = MapOrigin();
    const int64_t left = int64_t{v.x} + v.w / 2 + o.x;  // X of cell (j, i) = left + s (j - i)
    const int64_t top = int64_t{v.y} + o.y;  // Y of cell (j, i) = top + s (j + i)
    const CharGrid& passability = world.Passability();
    for (int32_t i = 0; i < h; ++i) {
        // Only the cells of the row that can reach the view, with a cell to spare on each side; the
        // rectangle test below decides.
        const int64_t fromY = FloorDiv(v.y - top, s) - i - 2;
        const int64_t toY = FloorDiv(int64_t{v.y} + v.h - top, s) - i + 1;
        // A cell reaches 2s to the right but only s down, which is why 3 is taken off here and 2
        // for the vertical limit. With left 160, scale 3 and a 320 wide view at x 0, row 0 gets
        // toX 53 + 1 = 54; cell 53 starts at 319 and shows, cell 54 at 322 is rejected below.
        const int64_t fromX = FloorDiv(v.x - left, s) + i - 3;
        const int64_t toX = FloorDiv(int64_t{v.x} + v.w - left, s) + i + 1;
        const int32_t first = static_cast<int32_t>(std::max<int64_t>({0, fromY, fromX}));
        const int32_t last = static_cast<int32_t>(std::min<int64_t>({int64_t{w} - 1, toY, toX}));
        // A row wholly outside the view ends up with last below first, and the loop does nothing.
        for (int32_t j = first; j <= last; ++j) {
            const Rect r{static_cast<int32_t>(left + int64_t{s} * (j - i)),
                         static_cast<int32_t>(top + int64_t{s} * (j + i)), 2 * s, s};
            if (!RectsIntersect(r, v))
                continue;
            uint8_t unexplored = 0;
            uint8_t hidden = 0;
            if (fog != nullptr)
                fog->GetCellMasks(j, i, unexplored, hidden);
            // Unexplored cells stop here, so neither terrain nor objects show through the black.
            if (unexplored != 0) {
                FillRect(surface, r, 0x0000, 255);
                continue;
            }
            FillRect(surface, r,
                     m_bitmap.Data()[static_cast<size_t>(i) * static_cast<size_t>(w) + static_cast<size_t>(j)], 255);
            // A decoration on an impassable cell is shaded at 128, on other cells at 32, so
            // obstacles stand out.
            if (CellDecorationOf(world.CellAt(j, i)) != NoDecoration)
                FillRect(surface, r, 0x0000, passability.Get(j, i, 0) == Impassable ? 128 : 32);
            // Leaving before the object lookup keeps the owners of mines and castles under fog
            // from being shown; terrain and decorations stay visible, only darker.
            if (hidden != 0) {
                FillRect(surface, r, 0x0000, 64);
                continue;
            }
            MapEntity* object = world.ObjectAt(j, i);
            if (const OwnableConstruction* mine = QueryAs<OwnableConstruction>(object); mine != nullptr)
                FillRect(surface, r, PlayerColourOf(mine->Owner()), 255);
            else if (const Castle* castle = QueryAs<Castle>(object); castle != nullptr)
                FillRect(surface, r, PlayerColourOf(castle->Owner()), 255);
        }
    }
}

// Runs after DrawCells, so the dots lie over terrain and owner colours. A hero on a cell hidden by
// the fog is skipped, whoever owns it.
void WorldOverviewScreen::DrawHeroes(Surface& surface, const World& world, const FogMap* fog, const Rect& v)
{
    const int32_t s = m_scale;
    for (int p = 0; p < world.PlayerCount(); ++p) {
        const Player& player = *world.PlayerAt(p);
        const uint16_t colour = PlayerColourOf(player.Colour());
        for (int k = 0; k < player.HeroCount(); ++k) {
            const MapPoint cell = player.HeroAt(k)->Position();
            if (fog != nullptr && fog->IsCellHidden(cell.x, cell.y))
                continue;
            const Point at = CellCorner(cell);
            if (RectContainsPoint(v, at))
                FillRect(surface, Rect{at.x, at.y, s, s}, colour, 255);
        }
    }
}

void WorldOverviewScreen::TrackPen(Point point)
{
    const Point o = MapOrigin();
    const Rect v = AbsoluteRect();
    // Taking off the view's corner and the map origin gives the relative point CellAtPoint
    // expects. The result is not clamped, so the frame can follow the pen off the map.
    m_penCell = CellAtPoint(Point{point.x - v.x - o.x, point.y - v.y - o.y});
    Invalidate();
}

void WorldOverviewScreen::OnPenDown(Point point)
{
    m_penHeld = true;
    TrackPen(point);
}

void WorldOverviewScreen::OnPenMove(Point point)
{
    // Moves without a preceding press on this screen are ignored.
    if (m_penHeld)
        TrackPen(point);
}

void WorldOverviewScreen::OnPenUp(Point /*point*/)
{
    if (!m_penHeld)
        return;
    m_penHeld = false;
    // The cell of the last press or move is used, not the release point. CenterOn brings it onto
    // the map: (-3, 5) becomes (0, 5).
    CenterOn(m_penCell);
}

void WorldOverviewScreen::OnCommand(View* sender, int32_t /*code*/, int32_t /*value*/)
{
    if (sender == nullptr)
        return;
    switch (sender->Id()) {
    case OverviewBar::ZoomInId:
        // The scale is limited here as well as by disabling the buttons, so it stays within 1 to 4
        // whichever way the command arrives.
        m_scale = std::min(m_scale + 1, MaxScale);
        UpdateZoomButtons();
        break;
    case OverviewBar::ZoomOutId:
        m_scale = std::max(m_scale - 1, MinScale);
        UpdateZoomButtons();
        break;
    case OverviewBar::ExitId:
        TheGame.ReturnToView(GameViewIndex::WorldOverview);
        break;
    default:
        break;
    }
}
