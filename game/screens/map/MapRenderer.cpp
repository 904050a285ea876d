// One frame of the adventure map: the ground from the terrain cache, everything standing on the map
// through one depth-sorted draw list, the animation, the planned path, fog, the path's end with its label,
// the cursor, floating texts and a cross-fade.
#include <algorithm>
#include <vector>

#include "game/media/MapSprite.h"
#include "game/media/SpriteManager.h"
#include "game/media/TextComposer.h"
#include "game/media/TextStylePreset.h"
#include "game/model/castles/Castle.h"
#include "game/model/files/GameObjectDatabase.h"
#include "game/model/heroes/Hero.h"
#include "game/model/heroes/Player.h"
#include "game/model/mapobjects/MapGuard.h"
#include "game/model/mapobjects/MapItem.h"
#include "game/model/mapobjects/OwnableConstruction.h"
#include "game/model/mapobjects/VisitableConstruction.h"
#include "game/model/program/GameServices.h"
#include "game/model/program/Globals.h"
#include "game/model/program/Settings.h"
#include "game/model/world/Terrain.h"
#include "game/model/world/World.h"
#include "game/screens/map/HeroFlagOffsets.h"
#include "game/screens/map/MapDrawing.h"
#include "game/screens/map/MapView.h"
#include "vuvoz/gfx/Blit.h"
#include "vuvoz/gfx/Fill.h"
#include "vuvoz/ui/View.h"

namespace {

// Queued a second time this much deeper, the selected hero shows through what stands in front of it.
constexpr int32_t SelectedHeroDepth = 1024;
// About an eighth of full strength, 32 of 255, so the covering picture stays readable with the
// hero faintly over it.
constexpr int32_t SelectedHeroAlpha = 32;

// The label of the path's end.
constexpr TextStyle PathLabelStyle(uint16_t colour)
{
    return TextStyle{1, colour, 0, TextDecoration::Outline, 255};
}

// Without an active human nothing counts as seen, so CollectAndQueue then leaves out standing
// heroes, guards and items.
bool Sees(const Player* human, MapPoint cell)
{
    return human != nullptr && !human->Fog().IsCellHidden(cell.x, cell.y);
}

// The planned path is shown just while the active human is also the player whose turn it is.
// During another player's turn this gives null, and the callers must test for that.
Hero* PathHero(const World& world)
{
    Player* current = world.CurrentPlayer();
    if (current == nullptr || current != world.ActiveHuman())
        return nullptr;
    return current->CurrentHero();
}

}  // namespace

// Draws the ground for a view whose origin gives this key. The key is the scroll origin less (20 W
// + 60, 40), which takes the map's width out of the cell arithmetic. Draw stores the key
// afterwards and uses it to shift the finished cache while the view stays within the margin.
void MapView::RenderTerrainCache(Point key)
{
    const World* world = Services().world;
    // Cells outside the map are skipped below, so black has to be laid first; otherwise ground
    // from an earlier position would remain there.
    Fill(m_terrainCache, 0, 255);
    ++m_terrainRenders;
    if (world == nullptr || world->Width() <= 0)
        return;
    // This is ScreenAnchor of cell (0, 0) relative to the view, moved by the 32 pixel margin. In
    // x, 20 + 32 - 60 gives the -8; in y, the 40 is already in the key and the margin alone
    // remains.
    const AnchorFrame frame{Point{-key.x - 8, -key.y + 32}};
    // The window starts from the cell at the cache's top-left corner. One cell less in both x and
    // y lies 20 pixels higher in the same column, which covers diamonds cut by the upper edge.
    const MapPoint first = IsoCellFromPoint(5, Point{key.x - 32, key.y - 32});
    // Rows of diamonds lie 10 pixels apart and diamonds in a row 40 apart, so the cache's height
    // and width are divided by these, with a few more for the cut edges. A view 320 high takes 384
    // / 10 + 5 = 43 rows.
    const int32_t rows = (m_rect.h + 64) / 10 + 5;
    const int32_t columns = (m_rect.w + 64) / 40 + 3;
    const bool grid = TheSettings.Get(SettingShowMapGrid) != 0;
    ForEachWindowCell(MapPoint{first.x - 1, first.y - 1}, rows, columns, [&](MapPoint cell) {
        if (world->Contains(cell.x, cell.y))
            DrawTerrainCell(m_terrainCache, *world, cell, frame.At(cell), grid);
    });
}

// The order of the steps is the order of overlap. What stands on the map is sorted and flushed
// first, fog goes over it, and the path's end, cursor and texts come after the fog so that it
// can't cover them.
void MapView::Draw()
{
    Surface* target = m_owner.BackBuffer();
    const World* world = Services().world;
    const GameObjectDatabase* database = Services().database;
    if (target == nullptr)
        return;
    // With no map to show, the view is still painted black, so that the back buffer keeps no
    // earlier picture there.
    if (world == nullptr || database == nullptr || world->Width() <= 0) {
        FillRect(*target, m_rect, 0, 255);
        return;
    }
    const int32_t width = world->Width();

    // 1. The ground, rendered again only when the view moved more than the cache's margin.
    const Point key{m_origin.x - 20 * width - 60, m_origin.y - 40};
    const Size cacheSize{m_rect.w + 2 * CacheMargin, m_rect.h + 2 * CacheMargin};
    // A new surface holds no ground yet. Dropping the key with it forces a render below even if
    // the view hasn't moved.
    if (m_terrainCache.GetSize() != cacheSize) {
        m_terrainCache.Create(cacheSize);
        m_cachedKey = InvalidPoint;
    }
    // A move of exactly 32 pixels still fits, since the cache's far edge then meets the view's
    // edge; 33 would leave a gap, so the ground is rendered anew.
    if (m_cachedKey == InvalidPoint || std::abs(key.x - m_cachedKey.x) > CacheMargin ||
        std::abs(key.y - m_cachedKey.y) > CacheMargin) {
        RenderTerrainCache(key);
        m_cachedKey = key;
    }
    // The cache is placed against the direction of the scroll. After a move of 10 pixels to the
    // right it starts 42 pixels left of the view, and 22 pixels of its right margin remain.
    Blit(m_terrainCache, *target,
         Point{m_rect.x - CacheMargin - (key.x - m_cachedKey.x), m_rect.y - CacheMargin - (key.y - m_cachedKey.y)});

    // 2-4. Everything that stands on the map, in depth order.
    const MapPoint isoFirst = IsoCellFromPoint(5, Point{key.x - 32, key.y - 32});
    const MapPoint first{isoFirst.x - 1, isoFirst.y - 1};
    const int32_t rows = (m_rect.h + 64) / 10 + 5;
    const int32_t columns = (m_rect.w + 64) / 40 + 3;
    m_drawList.Clear();
    m_drawList.SetClip(m_rect);
    // Objects can be larger than their cell, so the window is wider than the ground's: it starts
    // 40 pixels further left and 80 higher, and has about twice the rows and columns. An object
    // anchored outside the view is thus still found when its picture reaches in.
    CollectAndQueue(MapPoint{first.x - 5, first.y - 3}, rows + (m_rect.h + 64) / 10 + 15,
                    columns + (m_rect.w + 64) / 40 + 10);
    // A walking hero was passed over by CollectAndQueue and enters the list here, before the
    // flush, so that it is sorted among the other objects.
    QueueAnimation();
    // QueuePath leaves in points what remains before the last step, and DrawPathEnd continues the
    // sum from there.
    int32_t points = 0;
    bool pathRan = false;
    QueuePath(points, pathRan);
    m_drawList.Flush(*target);

    // 7. Fog over everything.
    const Player* human = world->ActiveHuman();
    // With no active human there is no fog to consult, and the ground and buildings stay
    // uncovered.
    if (human != nullptr) {
        ForEachWindowCell(first, rows + (m_rect.h + 64) / 10 + 15, columns + (m_rect.w + 64) / 40 + 10,
                          [&](MapPoint cell) { DrawFogCell(*target, human->Fog(), cell, ScreenAnchor(cell)); });
    }

    // 8. The path's end and its label.
    if (!pathRan) {
        // QueuePath doesn't touch points for a path of one step or none. Left at zero, a single
        // step costing 20 would be marked as out of today's reach whatever the hero has left, so
        // its travel points are taken here.
        if (const Hero* hero = PathHero(*world))
            points = hero->TravelPoints();
    }
    DrawPathEnd(*target, points);

    // 9. The cursor.
    if (!(m_cursorCell == InvalidMapPoint)) {
        const Point anchor = ScreenAnchor(m_cursorCell);
        // The shadow goes down first so that the sprite covers its overlap.
        TheSpriteManager.DrawEffect(m_cursorSprite, *target, anchor.x, anchor.y, SpriteEffect::DropShadow);
        TheSpriteManager.Draw(m_cursorSprite, *target, anchor.x, anchor.y);
    }

    DrawFloatingTexts(*target);

    // 11. A cross-fade over the finished frame.
    if (m_animation != nullptr && m_animation->IsOverlay())
        if (const CrossFade* fade = QueryAs<CrossFade>(m_animation.get()))
            fade->Draw(*target);
}

// Works in two passes. The first walks the cells, queues off-map tiles and decorations at once and
// collects the objects; the second queues each object by its kind. Draw has checked that the world
// and database exist, so they are dereferenced without a test.
void MapView::CollectAndQueue(MapPoint firstCell, int32_t rows, int32_t columns)
{
    const World& world = *Services().world;
    const GameObjectDatabase& database = *Services().database;
    const Player* human = world.ActiveHuman();
    const Player* current = world.CurrentPlayer();
    const Hero* selected = current != nullptr ? current->CurrentHero() : nullptr;
    std::vector<MapEntity*> collected;

    ForEachWindowCell(firstCell, rows, columns, [&](MapPoint cell) {
        const Point anchor = ScreenAnchor(cell);
        if (!world.Contains(cell.x, cell.y)) {
            // Cells past the far edges are pushed 10 deeper, which draws them later than objects
            // near those edges; cells before the near edges get no addition. On a map 72 wide,
            // (72, 5) gets 10 and (-1, 5) gets 0.
            const int32_t beyond = cell.x >= world.Width() || cell.y >= world.Height() ? 10 : 0;
            m_drawList.Queue(MapSprite::OffMap, anchor, 0, UprightLayer, CellDepth(cell.x, cell.y) + beyond);
            return;
        }
        // One number holds three cases: below PathElementDecoration it is an index into the
        // avatars, from there on it is a path element, and NoDecoration within that upper range
        // means nothing is drawn.
        const uint16_t decoration = CellDecorationOf(world.CellAt(cell.x, cell.y));
        if (decoration >= PathElementDecoration) {
            if (decoration != NoDecoration)
                QueuePathElement(m_drawList, world, database, cell, decoration, anchor);
        } else if (const Avatar* avatar = database.avatars.At(decoration)) {
            QueueAvatar(m_drawList, *avatar, anchor, CellDepth(cell.x, cell.y));
        }
        // The same object may be found at several cells. Taking it just at the cell that is its
        // own position keeps it from being queued more than once.
        MapEntity* object = world.ObjectAt(cell.x, cell.y);
        if (object == nullptr || !(object->Position() == cell))
            return;
        // A hero standing on an object hides it from ObjectAt, so the object beneath is fetched
        // through the hero and collected ahead of it.
        if (Hero* hero = QueryAs<Hero>(object); hero != nullptr && hero->ObjectUnder() != nullptr)
            collected.push_back(hero->ObjectUnder());
        collected.push_back(object);
    });

    // Constructions are placed from the anchor of cell (0, 0), so that each of their cells can be
    // located from the one frame.
    const AnchorFrame frame{ScreenAnchor(MapPoint{0, 0})};
    for (MapEntity* object : collected) {
        const MapPoint at = object->Position();
        const Point anchor = ScreenAnchor(at);
        const int32_t depth = CellDepth(at.x, at.y);
        if (const VisitableConstruction* visitable = QueryAs<VisitableConstruction>(object)) {
            QueueConstruction(m_drawList, database, *visitable, frame, FlagRule{});
        } else if (QueryAs<OwnableConstruction>(object) != nullptr || QueryAs<Castle>(object) != nullptr) {
            // The cast relies on the test above, which admits just ownable constructions and
            // castles. A new kind added to this branch must be a MapConstruction too.
            const MapConstruction& construction = *static_cast<MapConstruction*>(object);
            const FlagRule rule{construction.Owner(), human != nullptr ? &human->Fog() : nullptr, false};
            QueueConstruction(m_drawList, database, construction, frame, rule);
        } else if (const Hero* hero = QueryAs<Hero>(object)) {
            // A moving hero is left to QueueAnimation, which places it between two cells; queuing
            // it here as well would show it twice.
            if (!Sees(human, at) || hero->IsMoving())
                continue;
            // The mask keeps the direction within 0 to 7, the range the sprite formula and the
            // flag offsets are laid out for.
            const int32_t direction = hero->Facing() & 7;
            const SpriteId sprite = HeroSprite(hero->GetType(), direction, 0);
            const SpriteId flag = HeroFlagSprite(hero->OwnerColour(), direction);
            // The flag's place depends on the direction and the walking frame; frame 0 is the
            // standing picture.
            const Point offset = HeroFlagOffsets[static_cast<size_t>(direction)][0];
            const Point flagAt{anchor.x + offset.x + HeroFlagBase.x, anchor.y + offset.y + HeroFlagBase.y};
            m_drawList.Queue(sprite, anchor, 1, UprightLayer, depth);
            m_drawList.Queue(flag, flagAt, 0, UprightLayer, depth);
            // The second copy lies 1024 deeper, past objects that sort in front of the hero. Its
            // body is faint, while the flag is queued without an alpha.
            if (hero == selected) {
                m_drawList.Queue(sprite, anchor, 0, UprightLayer, depth + SelectedHeroDepth, SelectedHeroAlpha);
                m_drawList.Queue(flag, flagAt, 0, UprightLayer, depth + SelectedHeroDepth);
            }
        } else if (const MapGuard* guard = QueryAs<MapGuard>(object)) {
            // Guards and items hidden by fog are left out of the list, unlike constructions, which
            // are queued without this test.
            if (Sees(human, at))
                m_drawList.Queue(guard->Sprite(), anchor, 1, UprightLayer, depth);
        } else if (const MapItem* item = AsMapItem(object)) {
            if (Sees(human, at))
                m_drawList.Queue(item->Sprite(), anchor, 1, UprightLayer, depth);
        }
    }
}

// Queues an animation that belongs among the objects. An overlay is left for the end of Draw,
// because it has to cover the finished frame.
void MapView::QueueAnimation()
{
    if (m_animation == nullptr || m_animation->IsOverlay())
        return;
    if (const HeroStepAnimation* step = QueryAs<HeroStepAnimation>(m_animation.get())) {
        const Hero& hero = step->GetHero();
        const int32_t direction = hero.Facing() & 7;
        const int32_t frameNumber = step->Frame();
        const Point offset = step->Offset();
        const Point start = ScreenAnchor(step->Cell());
        const Point at{start.x + offset.x, start.y + offset.y};
        // The walking hero sorts by the cell it is entering, though its position is counted from
        // the cell it leaves. Its depth therefore stays the same for the whole step.
        const int32_t depth = CellDepth(step->NextCell().x, step->NextCell().y);
        const Point flag = HeroFlagOffsets[static_cast<size_t>(direction)][static_cast<size_t>(frameNumber)];
        m_drawList.Queue(HeroSprite(hero.GetType(), direction, frameNumber), at, 1, UprightLayer, depth);
        m_drawList.Queue(HeroFlagSprite(hero.OwnerColour(), direction),
                         Point{at.x + flag.x + HeroFlagBase.x, at.y + flag.y + HeroFlagBase.y}, 0, UprightLayer, depth);
    } else if (const FadeAnimation* fade = QueryAs<FadeAnimation>(m_animation.get())) {
        // The fading sprite keeps its cell's depth, so objects in front still cover it while its
        // alpha changes.
        m_drawList.Queue(fade->Sprite(), ScreenAnchor(fade->Cell()), 0, UprightLayer,
                         CellDepth(fade->Cell().x, fade->Cell().y), static_cast<uint8_t>(fade->Alpha()));
    }
}

// Queues the path's marks except the last, which DrawPathEnd draws. With 50 points and three steps
// of 20, the first leaves 30 and the second 10; the last then comes to -10 and is marked as beyond
// today. With one step or none, both results are left as the caller set them.
void MapView::QueuePath(int32_t& points, bool& ran)
{
    const Hero* hero = PathHero(*Services().world);
    if (hero == nullptr || hero->GetPath().StepCount() <= 1)
        return;
    const std::vector<PathStep>& steps = hero->GetPath().steps;
    ran = true;
    points = hero->TravelPoints();
    size_t from = 0;
    // The step being walked has its cost taken off but gets no mark, as the hero is already on its
    // way there.
    if (hero->IsMoving()) {
        points -= steps.front().cost;
        from = 1;
    }
    for (size_t i = from; i + 1 < steps.size(); ++i) {
        points -= steps[i].cost;
        const MapPoint cell{steps[i].x, steps[i].y};
        m_drawList.Queue(points >= 0 ? MapSprite::PathStep : MapSprite::FarPathStep, ScreenAnchor(cell), 2,
                         UprightLayer, CellDepth(cell.x, cell.y));
    }
}

// Draws the last step straight to the target instead of through the draw list, which has been
// flushed by now. The points passed in are those left before this step.
void MapView::DrawPathEnd(Surface& target, int32_t points)
{
    const Hero* hero = PathHero(*Services().world);
    if (hero == nullptr || hero->GetPath().IsEmpty())
        return;
    const Path& path = hero->GetPath();
    const PathStep& last = path.LastStep();
    const Point anchor = ScreenAnchor(MapPoint{last.x, last.y});
    // Exactly zero points left still counts as within today. The step's kind is then added to pick
    // the picture within either set.
    const SpriteId base = points - last.cost < 0 ? MapSprite::FarPathStep : MapSprite::PathStep;
    const SpriteId sprite = base + static_cast<SpriteId>(last.kind);
    TheSpriteManager.DrawEffect(sprite, target, anchor.x, anchor.y, SpriteEffect::DropShadow);
    TheSpriteManager.Draw(sprite, target, anchor.x, anchor.y);

    // The label compares whole amounts, so it takes the hero's full travel points and not the
    // remainder passed in.
    const PathLabel label = PathEndLabel(path.TotalCost(), hero->TravelPoints(), hero->TravelPointsPerDay(),
                                         TheSettings.Get(SettingShowTravelPoints) != 0);
    if (label.text.IsEmpty())
        return;
    const TextStyle style = PathLabelStyle(label.colour);
    // The text is measured in the style it is drawn with; another style could give a size that no
    // longer fits the place found.
    const Point at = PathLabelPlace(anchor, label.offset, TheTextComposer.Measure(label.text, style), m_rect);
    TheTextComposer.Draw(style, target, at, label.text, NullRect, 0, Point{0, 0});
}

Point PathLabelPlace(Point anchor, Point offset, Size text, const Rect& view)
{
    // The diamond's centre, about which the label is mirrored.
    constexpr Point Centre{20, 0};
    Point at{anchor.x + offset.x, anchor.y + offset.y};
    // Mirroring keeps the distance from the diamond's centre. With the anchor at 600, offset 28,
    // text 40 wide and a view ending at 640, 668 is too far; the label moves to 572 and ends at
    // 612, 8 left of the centre at 620 as it began 8 right of it.
    if (at.x + text.w > view.x + view.w)
        at.x = anchor.x + 2 * Centre.x - offset.x - text.w;
    if (at.y + text.h > view.y + view.h)
        at.y = anchor.y + 2 * Centre.y - offset.y - text.h;
    // The lower bound is applied last, so a text larger than the view keeps its beginning visible
    // and runs over the far side.
    at.x = std::max(view.x, std::min(at.x, view.x + view.w - text.w));
    at.y = std::max(view.y, std::min(at.y, view.y + view.h - text.h));
    return at;
}

// Showing the points takes precedence over the day count. If they are off and the cost is within
// today's points, the text stays empty and DrawPathEnd draws no label.
PathLabel PathEndLabel(int64_t totalCost, int32_t travelPoints, int32_t pointsPerDay, bool showPoints)
{
    PathLabel label;
    if (showPoints) {
        label.text = String::Format(u"%d (%d)", static_cast<int>(totalCost), static_cast<int>(travelPoints));
        label.colour = 0xFFFF;
        label.offset = Point{28, 14};
    } else if (totalCost > travelPoints) {
        // A hero that gains no points a day still gets a day count rather than a division by zero.
        const int64_t perDay = std::max<int64_t>(1, pointsPerDay);
        // The division drops the remainder: a cost of 250 with 100 points left and 100 a day gives
        // 150 / 100 + 2, shown as 3.
        label.text = String::Format(u"%d", static_cast<int>((totalCost - travelPoints) / perDay + 2));
        label.colour = 0xFE00;
        label.offset = Point{25, 11};
    }
    return label;
}

void MapView::DrawFloatingTexts(Surface& target)
{
    static constexpr TextStyle style{1, 0, 0, TextDecoration::Outline, 255, ButtonGradient, ButtonGradientCount};
    for (const FloatingText& text : m_texts) {
        const Point anchor = ScreenAnchor(text.cell);
        // The text climbs as its level falls: 10 pixels above the anchor at 255, and 255 / 7 = 36
        // more at 0.
        const Point at{anchor.x + 20, anchor.y - 10 - (255 - text.level) / 7};
        // Opaque down to level 128, then fading at twice the rate: 127 gives 254 and 0 gives 0.
        const int32_t alpha = text.level >= 128 ? 255 : 2 * text.level;
        // The alpha travels inside the text as two hex digits; level 64 gives 128 and the prefix
        // #A80.
        const String shown = String::Format(u"#A%02X", alpha) + text.text;
        TheTextComposer.Draw(style, target, at, shown, Rect{at.x, at.y, 0, 0}, 1, Point{0, 0});
    }
}
