#pragma once

// The world overview: the whole map in the adventure map's diamond projection, a cell drawn 2s pixels
// wide and s high (scale s from 1 to 4), coloured by terrain, darkened where a decoration or the fog lies
// and black where the active human has not explored; owned mines and castles show their owner's colour
// and the heroes in sight are dots. A frame marks what the adventure map will show; a tap or a drag moves
// it, and the chosen cell becomes the adventure map's centre when the overview is left.

#include "game/model/program/GameView.h"
#include "game/model/program/GameViewHooks.h"
#include "game/screens/ScreenToolbar.h"
#include "vuvoz/gfx/Surface.h"

class FogMap;
class IconButton;
class World;

class OverviewBar : public ScreenToolbar {
public:
    static constexpr int32_t ZoomInId = 65837;
    static constexpr int32_t ZoomOutId = 65838;
    static constexpr int32_t ExitId = 65839;

    OverviewBar(ViewDispatcher* owner, CommandListener* listener, const Rect& rect);

    IconButton* ZoomIn() const { return m_zoomIn; }
    IconButton* ZoomOut() const { return m_zoomOut; }

private:
    IconButton* m_zoomIn = nullptr;  // children
    IconButton* m_zoomOut = nullptr;
};

class WorldOverviewScreen : public GameView, public WorldOverviewHooks {
public:
    static constexpr int32_t MinScale = 1;
    static constexpr int32_t MaxScale = 4;
    static constexpr int32_t StartScale = 3;

    explicit WorldOverviewScreen(ViewDispatcher* owner);

    WorldOverviewHooks* OverviewHooks() override { return this; }
    MapPoint ChosenCell() const override { return m_chosen; }
    // Clamped to the installed World's map (kept as given while no map is loaded).
    void CenterOn(MapPoint cell) override;

    int32_t Scale() const { return m_scale; }
    MapPoint PenCell() const { return m_penCell; }
    bool PenHeld() const { return m_penHeld; }
    OverviewBar* Bar() const { return m_bar; }
    // The colour of every cell, row by row, as built when the screen opened.
    const PixelBuffer& Bitmap() const { return m_bitmap; }

    // The offset that puts the chosen cell's top-left corner at the centre of the view.
    Point MapOrigin() const;
    // The top-left corner of a cell's rectangle on the screen.
    Point CellCorner(MapPoint cell) const;
    // The cell under a point relative to the map origin (the point minus MapOrigin); it may lie off the map.
    MapPoint CellAtPoint(Point q) const;

    void BuildBitmap();
    void UpdateZoomButtons();

    // Asks for a repaint every frame.
    bool Update(int32_t elapsed) override;
    void Draw() override;
    void OnPenDown(Point point) override;
    void OnPenMove(Point point) override;
    void OnPenUp(Point point) override;
    void OnCommand(View* sender, int32_t code, int32_t value) override;

private:
    void DrawCells(Surface& surface, const World& world, const FogMap* fog, const Rect& view);
    void DrawHeroes(Surface& surface, const World& world, const FogMap* fog, const Rect& view);
    void TrackPen(Point point);

    int32_t m_scale = StartScale;
    PixelBuffer m_bitmap;
    int32_t m_bitmapWidth = 0;
    int32_t m_bitmapHeight = 0;
    MapPoint m_chosen{0, 0};
    MapPoint m_penCell{0, 0};
    bool m_penHeld = false;
    OverviewBar* m_bar = nullptr;  // child
};
