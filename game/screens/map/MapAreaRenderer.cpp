// Still pictures of the adventure map at full scale into a caller's surface: the survey map (everything the
// player may see, shrunk afterwards by the caller) and the puzzle picture (bare land and decorations around
// a marked cell). Unlike a frame this walks the whole map and every object list; the clip test at queue time
// keeps the sorted list small.
#include "game/media/MapSprite.h"
#include "game/media/SpriteManager.h"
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
#include "game/model/world/Terrain.h"
#include "game/model/world/World.h"
#include "game/screens/map/HeroFlagOffsets.h"
#include "game/screens/map/MapDrawing.h"
#include "game/screens/map/MapView.h"

namespace {

// What one pass over the world's objects needs. It holds references only, so the world, the
// database and the list must outlive it; human may be null.
struct AreaScene {
    const World& world;
    const GameObjectDatabase& database;
    const Player* human;
    AnchorFrame frame;
    DrawList& list;

    // Without an active human nothing counts as seen: heroes, items, map guards and guard markers
    // are then all left out, while constructions are still queued, without flags.
    bool Sees(MapPoint cell) const { return human != nullptr && !human->Fog().IsCellHidden(cell.x, cell.y); }

    // The strongest guard's small picture on a visible guarded site.
    void GuardMarker(const MapConstruction& construction, const Army& guards)
    {
        const MapPoint at = construction.Position();
        if (!Sees(at) || guards.StackCount() == 0)
            return;
        // Queued after the construction's own parts, so at equal depth the marker lands on top of
        // them. The stack count is tested first, so an empty army is never asked for its strongest
        // creature.
        list.Queue(UiSprite::CreaturePortrait + static_cast<SpriteId>(guards.StrongestCreatureType()), frame.At(at), 0,
                   UprightLayer, CellDepth(at.x, at.y));
    }

    void Construction(const MapConstruction& construction, int32_t owner)
    {
        // The last field puts the flags at the depth of the cell one further in both x and y,
        // which is 11 + 10 = 21 above the construction's own. A null fog means no flags at all.
        const FlagRule rule{owner, human != nullptr ? &human->Fog() : nullptr, true};
        QueueConstruction(list, database, construction, frame, rule);
    }

    // The construction must be queued before its marker, since the list keeps queue order among
    // equal depths. A construction of neither queried type gets no marker.
    void Guarded(const MapConstruction& construction, int32_t owner)
    {
        Construction(construction, owner);
        if (const VisitableConstruction* visitable = QueryAs<VisitableConstruction>(&construction))
            GuardMarker(construction, visitable->Guards());
        else if (const OwnableConstruction* ownable = QueryAs<OwnableConstruction>(&construction))
            GuardMarker(construction, ownable->Guards());
    }

    // Constructions are queued whether or not the player sees their cells, because DrawArea paints
    // the fog over them afterwards. Heroes, items and map guards are tested against the fog here
    // instead, so one on a merely dimmed cell does not show through.
    void Objects()
    {
        for (const auto& visitable : world.Constructions())
            Guarded(*visitable, NoOwner);
        for (const auto& ownable : world.UnownedOwnables())
            Guarded(*ownable, NoOwner);
        for (const auto& castle : world.UnownedCastles())
            Construction(*castle, NoOwner);
        for (int p = 0; p < world.PlayerCount(); ++p) {
            const Player& player = *world.PlayerAt(p);
            for (int i = 0; i < player.OwnedCount(); ++i)
                Guarded(*player.OwnedAt(i), player.OwnedAt(i)->Owner());
            for (int i = 0; i < player.CastleCount(); ++i)
                Construction(*player.CastleAt(i), player.CastleAt(i)->Owner());
        }
        for (int p = 0; p < world.PlayerCount(); ++p) {
            const Player& player = *world.PlayerAt(p);
            for (int i = 0; i < player.HeroCount(); ++i) {
                const Hero& hero = *player.HeroAt(i);
                const MapPoint at = hero.Position();
                // A hero in the middle of a step is skipped: only standing heroes are drawn, with
                // frame 0 of both the sprite and the flag offsets.
                if (hero.IsOffMap() || hero.IsMoving() || !Sees(at))
                    continue;
                const int32_t direction = hero.Facing() & 7;
                const Point anchor = frame.At(at);
                const Point offset = HeroFlagOffsets[static_cast<size_t>(direction)][0];
                list.Queue(HeroSprite(hero.GetType(), direction, 0), anchor, 1, UprightLayer, CellDepth(at.x, at.y));
                // Same depth as the horse and queued after it, so the flag is drawn over it. For
                // direction 0 the offset is (4, 7) + (-5, -40), which puts the flag at (-1, -33)
                // from the hero's anchor.
                list.Queue(
                    HeroFlagSprite(hero.OwnerColour(), direction),
                    Point{anchor.x + offset.x + SurveyHeroFlagBase.x, anchor.y + offset.y + SurveyHeroFlagBase.y}, 0,
                    UprightLayer, CellDepth(at.x, at.y));
            }
        }
        for (const auto& item : world.MapItems())
            if (Sees(item->Position()))
                list.Queue(item->Sprite(), frame.At(item->Position()), 1, UprightLayer,
                           CellDepth(item->Position().x, item->Position().y));
        for (const auto& guard : world.MapGuards())
            if (Sees(guard->Position()))
                list.Queue(guard->Sprite(), frame.At(guard->Position()), 1, UprightLayer,
                           CellDepth(guard->Position().x, guard->Position().y));
    }
};

}  // namespace

// Origin is the picture's top left corner in whole-map pixels; mark is used only for the puzzle.
// The order of the steps matters: ground first, then the sorted sprites, then the mark or the fog
// over them.
void MapView::DrawArea(Surface& target, Point origin, bool puzzle, MapPoint mark)
{
    const World* world = Services().world;
    const GameObjectDatabase* database = Services().database;
    if (world == nullptr || database == nullptr || world->Width() <= 0 || target.IsEmpty())
        return;
    const int32_t width = world->Width();
    // The base moves the map right so that the cells running down to the left keep positive x: on
    // a 36 by 36 map with origin (0, 0), cell (0, 0) is at x 740 and cell (0, 35) at 740 - 700 =
    // 40.
    const AnchorFrame frame{Point{20 * width + 20 - origin.x, 40 - origin.y}};

    // 1. The ground straight into the target.
    const MapPoint isoFirst = IsoCellFromPoint(5, Point{origin.x - 20 * width - 60, origin.y - 40});
    const MapPoint first{isoFirst.x - 1, isoFirst.y - 1};
    // Rows lie 10 pixels apart and columns 40, with a margin for cells partly inside: an 800 by
    // 600 target takes 65 rows of 23 cells.
    const int32_t rows = target.Height() / 10 + 5;
    const int32_t columns = target.Width() / 40 + 3;
    ForEachWindowCell(first, rows, columns, [&](MapPoint cell) {
        // The window reaches past the map's edges, so the cell must be tested before it is read.
        if (world->Contains(cell.x, cell.y))
            DrawTerrainCell(target, *world, cell, frame.At(cell), false);
    });

    // 2-4. Decorations of the whole map, then (not for the puzzle) the objects, flushed in depth order.
    DrawList list;
    // The frame already subtracts the origin, so queued points are target pixels and the clip
    // starts at (0, 0).
    list.SetClip(Rect{0, 0, target.Width(), target.Height()});
    // All cells are walked, not just the window, because a sprite anchored outside it can still
    // reach into the picture.
    for (int32_t y = 0; y < world->Height(); ++y) {
        for (int32_t x = 0; x < width; ++x) {
            const MapPoint cell{x, y};
            const uint16_t decoration = CellDecorationOf(world->CellAt(x, y));
            // Values from PathElementDecoration up are road or river pieces, except NoDecoration;
            // lower ones index the avatars, and an index without an avatar draws nothing. The
            // puzzle leaves out the pieces but keeps the avatars.
            if (decoration >= PathElementDecoration) {
                if (decoration != NoDecoration && !puzzle)
                    QueuePathElement(list, *world, *database, cell, decoration, frame.At(cell));
            } else if (const Avatar* avatar = database->avatars.At(decoration)) {
                QueueAvatar(list, *avatar, frame.At(cell), CellDepth(x, y));
            }
        }
    }
    if (!puzzle) {
        AreaScene scene{*world, *database, world->ActiveHuman(), frame, list};
        scene.Objects();
    }
    list.Flush(target);

    // 5. The puzzle marks its cell and shows no fog.
    if (puzzle) {
        // Drawn straight into the target after the flush, so no queued sprite can cover the mark;
        // its shadow goes first to lie beneath it.
        const Point anchor = frame.At(mark);
        TheSpriteManager.DrawEffect(MapSprite::CursorReachable, target, anchor.x, anchor.y, SpriteEffect::DropShadow);
        TheSpriteManager.Draw(MapSprite::CursorReachable, target, anchor.x, anchor.y);
        return;
    }
    // 6. Fog over the ground's window.
    if (const Player* human = world->ActiveHuman())
        ForEachWindowCell(first, rows, columns,
                          [&](MapPoint cell) { DrawFogCell(target, human->Fog(), cell, frame.At(cell)); });
}
