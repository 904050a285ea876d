// The turn, the day, the week and the month: players take turns in list order; after the last one a new
// day begins, every seventh day a new week with its news, every fourth week a new month. The week's news
// and the month's new wandering groups are drawn from the game's one generator in a fixed order, so a
// saved game replays the same weeks. The scenario's timed events reach each player at its turn start.

#include "device/Session.h"
#include "game/model/world/GameScore.h"
#include "game/model/world/World.h"

#include "game/media/DrawingRoutines.h"
#include "game/media/LzBlock.h"
#include "game/model/castles/Castle.h"
#include "game/model/heroes/Player.h"
#include "game/model/mapobjects/MapEvent.h"
#include "game/model/mapobjects/MapGuard.h"
#include "game/model/mapobjects/MapGuardSlots.h"
#include "game/model/mapobjects/OwnableConstruction.h"
#include "game/model/mapobjects/VisitableConstruction.h"
#include "game/model/program/GameServices.h"
#include "vuvoz/io/MemoryStream.h"

#include <algorithm>
#include <array>
#include <new>
#include <vector>

namespace {

inline constexpr int32_t FactionCount = 6;
inline constexpr int32_t CreaturesPerFaction = 6;
inline constexpr int32_t WeekNameCount = 15;
inline constexpr int32_t MonthNameCount = 10;
inline constexpr int32_t SpawnBlockSize = 16;
inline constexpr int SpawnTriesPerBlock = 6;
static_assert(ObjectTiles::TileSide % SpawnBlockSize == 0, "the spawn's blocks tile the item tiles' blocks");

// Whether a month's group may land on a cell: inside the map, passable, no object there and no event
// (events are invisible and stay out of the object grid, but no group may cover one). The tries fall
// where the draws put them, so each asks the grids directly by its row; a map holds few events, whose
// cells are looked up in a sorted list rather than marked in a grid of the map's size.
class MonthSpawnCells {
public:
    explicit MonthSpawnCells(const World& world) : m_world(world), m_width(world.Width()), m_height(world.Height())
    {
        m_eventCells.reserve(world.MapEvents().size());
        for (const auto& event : world.MapEvents()) {
            const MapPoint cell = event->Position();
            if (world.Contains(cell.x, cell.y))
                m_eventCells.push_back(Index(cell.x, cell.y));
        }
        std::sort(m_eventCells.begin(), m_eventCells.end());
    }

    // x and y are never negative: a block's corner plus a draw.
    bool Free(int32_t x, int32_t y) const
    {
        if (x >= m_width || y >= m_height)
            return false;
        const CharGrid& passability = m_world.Passability();
        if (passability.At(x, y) < 0 || !m_world.CellIsEmpty(x, y))
            return false;
        return m_eventCells.empty() || !std::binary_search(m_eventCells.begin(), m_eventCells.end(), Index(x, y));
    }

private:
    uint32_t Index(int32_t x, int32_t y) const
    {
        return static_cast<uint32_t>(y) * static_cast<uint32_t>(m_width) + static_cast<uint32_t>(x);
    }

    const World& m_world;
    int32_t m_width;
    int32_t m_height;
    std::vector<uint32_t> m_eventCells;
};

// The news of the week that begins on the day (already advanced, so day mod 7 is 1). The draws: the roll,
// then for a week or month of a creature its faction and its level.
WeekInfo DrawWeekNews(uint32_t day, GameRandom& random)
{
    WeekInfo week;
    week.newMonth = (day / 7) % 4 == 0 ? 1 : 0;
    const int32_t roll = random.Random(100);
    if (week.newMonth) {
        week.nameIndex = roll % MonthNameCount;
        if (roll < 20) {
            week.kind = WeekKind::MonthOfCreature;
            const int32_t faction = random.Random(FactionCount);
            const int32_t level = random.Random(3);  // only the three lowest levels swarm a month
            week.creature = faction * CreaturesPerFaction + level;
        } else {
            week.kind = roll < 40 ? WeekKind::Plague : WeekKind::Ordinary;
            week.creature = NoCreature;
        }
    } else {
        week.nameIndex = roll % WeekNameCount;
        if (roll < 40) {
            week.kind = WeekKind::WeekOfCreature;
            const int32_t faction = random.Random(FactionCount);
            const int32_t level = random.Random(CreaturesPerFaction);
            week.creature = faction * CreaturesPerFaction + level;
        } else {
            week.kind = WeekKind::Ordinary;
            week.creature = NoCreature;
        }
    }
    return week;
}

}  // namespace

bool World::Begin(int32_t colour, bool skipEvents)
{
    if (m_players.empty())
        return false;
    Player* current = colour == -1 ? nullptr : FindPlayer(colour);
    if (!current)
        current = m_players.front().get();
    m_currentPlayer = current;
    if (m_gameMode == 1) {
        // The one human is in front of the device, even when a saved game resumes on a computer's turn.
        m_activeHuman = current->Kind() == Player::KindHuman ? current : nullptr;
        for (size_t i = 0; !m_activeHuman && i < m_players.size(); ++i)
            if (m_players[i]->Kind() == Player::KindHuman)
                m_activeHuman = m_players[i].get();
    }
    SetActiveHuman(current->Kind() == Player::KindHuman ? current : m_activeHuman, false);
    Installed<ModelGame>().OnPlayerTurn(*current, current == m_activeHuman);
    current->OnTurnStart(false, skipEvents);
    return true;
}

void World::Tick(int32_t elapsed)
{
    // A safe point: no call of a vanquished player is running any more.
    m_vanquished.clear();
    if (m_currentPlayer)
        m_currentPlayer->ProcessTurn(elapsed);
}

Player* World::NextPlayer()
{
    if (m_players.empty())
        return nullptr;
    const int index = PlayerIndex(m_currentPlayer);
    size_t next = index < 0 ? 0 : static_cast<size_t>(index) + 1;
    bool newWeek = false;
    if (index >= 0 && next >= m_players.size()) {
        NewDay();
        if (static_cast<uint32_t>(m_day) % 7 == 1) {
            NewWeek();
            newWeek = true;
        }
        next = 0;
    }
    Player* player = m_players[next].get();
    m_currentPlayer = player;
    if (player->Kind() == Player::KindHuman)
        SetActiveHuman(player, false);
    Installed<ModelGame>().OnPlayerTurn(*player, player == m_activeHuman);
    player->OnTurnStart(newWeek, false);
    return m_currentPlayer;
}

void World::SetActiveHuman(Player* player, bool underAttack)
{
    if (m_gameMode != 2 || !player || player == m_activeHuman)
        return;
    m_activeHuman = player;
    Installed<ModelGame>().ShowTurnNotice(*player, underAttack);
}

void World::NewDay()
{
    device::NoteFrameWork("new-day");
    for (size_t i = 0; i < m_players.size(); ++i)
        m_players[i]->NewDay();
    for (size_t i = 0; i < m_visitables.size(); ++i)
        m_visitables[i]->NewDay();
    for (size_t i = 0; i < m_unownedOwnables.size(); ++i)
        m_unownedOwnables[i]->NewDay();
    m_day = static_cast<int32_t>(static_cast<uint32_t>(m_day) + 1u);
}

void World::NewWeek()
{
    m_weekNews = DrawWeekNews(static_cast<uint32_t>(m_day), m_random);
    device::NoteFrameWork(m_weekNews.newMonth ? "new-month" : "new-week");
    if (m_weekNews.kind == WeekKind::MonthOfCreature)
        SpawnMonthCreatures(m_weekNews.creature);
    // A copy: nothing a weekly update does may change the news the others are handed.
    const WeekInfo week = m_weekNews;
    for (size_t i = 0; i < m_players.size(); ++i)
        m_players[i]->NewWeek(week);
    for (size_t i = 0; i < m_visitables.size(); ++i)
        m_visitables[i]->NewWeek(week, 0);
    for (size_t i = 0; i < m_unownedOwnables.size(); ++i)
        m_unownedOwnables[i]->NewWeek(week, 0);
    for (size_t i = 0; i < m_guards.size(); ++i)
        m_guards[i]->NewWeek(week);
    for (size_t i = 0; i < m_unownedCastles.size(); ++i)
        m_unownedCastles[i]->NewWeek(week, 0);
}

void World::SpawnMonthCreatures(CreatureId creature)
{
    device::NoteFrameWork("month-of-creature");
    SpawnMonthCreatures(creature, LzBlockMaxUnpackedSize);
}

void World::SpawnMonthCreatures(CreatureId creature, uint32_t savedBodyLimit)
{
    const int32_t width = Width();
    const int32_t height = Height();
    if (width <= 0 || height <= 0)
        return;
    // The saved game's body packs into one block that declares at most the limit: past it no save or
    // autosave could be written again. Each new group adds exactly its own record to the body.
    const uint32_t headroom = SavedBodyHeadroom(savedBodyLimit);
    const uint64_t budget = savedBodyLimit > headroom ? savedBodyLimit - headroom : 0;
    uint64_t bodySize = 0;
    if (!MeasureBody(bodySize))
        return;
    const MonthSpawnCells cells(*this);
    // The burst of groups announced below ends with the month's tries, however they end.
    struct BurstEnds {
        ~BurstEnds() { ExpectManyMapGuards(0); }
    } const burstEnds;
    const int32_t blocksAcross = (width + SpawnBlockSize - 1) / SpawnBlockSize;
    const int32_t blocksDown = (height + SpawnBlockSize - 1) / SpawnBlockSize;
    // Room for every try at once: the lists grow once, not by doubling through thousands of groups.
    constexpr size_t BlocksPerTile =
        size_t{ObjectTiles::TileSide / SpawnBlockSize} * (ObjectTiles::TileSide / SpawnBlockSize);
    ReserveGuards(size_t(blocksAcross) * size_t(blocksDown) * SpawnTriesPerBlock, BlocksPerTile * SpawnTriesPerBlock);
    // Every group of the month has the same creature, no message and fields of fixed width: each adds a
    // record of the first one's size.
    uint64_t recordSize = 0;
    for (int32_t blockY = 0; blockY < height; blockY += SpawnBlockSize) {
        for (int32_t blockX = 0; blockX < width; blockX += SpawnBlockSize) {
            for (int attempt = 0; attempt < SpawnTriesPerBlock; ++attempt) {
                // A saved game counts its groups in 16 bits and the object grid tells no more objects
                // apart: beyond either the game could no longer be saved or loaded.
                if (m_guards.size() >= 0xFFFF || m_objects.ObjectCount() >= ObjectGrid::MaxObjects)
                    return;
                const int32_t x = blockX + m_random.Random(SpawnBlockSize);
                const int32_t y = blockY + m_random.Random(SpawnBlockSize);
                if (!cells.Free(x, y))
                    continue;
                const int32_t joinValue = m_random.Random(100);
                std::unique_ptr<MapGuard> guard(new (std::nothrow) MapGuard(MapPoint{x, y}, creature, 0, joinValue,
                                                                            MapGuardDisposition::MayJoin, false));
                if (!guard)
                    continue;
                if (recordSize == 0) {
                    MemoryStream record;
                    record.Measure();
                    if (!guard->Save(record))
                        return;
                    recordSize = record.Size();
                }
                if (bodySize + recordSize > budget)
                    return;
                bodySize += recordSize;
                AddGuard(std::move(guard));
            }
        }
    }
}

int32_t World::Score() const
{
    return GameScore(m_day, m_mapSizeClass, m_difficulty);
}

void World::ApplyTimedEvents(Player& player)
{
    const uint32_t day = static_cast<uint32_t>(m_day);
    const int32_t colour = player.Colour();
    const bool human = player.Kind() == Player::KindHuman;
    for (size_t i = 0; i < timedEvents.size(); ++i) {
        if (!timedEvents[i].IsDue(colour, day))
            continue;
        // A copy: the message dialog runs the frame loop, and nothing may pull the event from under it.
        const TimedEvent event = timedEvents[i];
        for (int r = 0; r < ResourceKindCount; ++r)
            if (event.amounts[r] != 0)
                player.AddResource(r, event.amounts[r]);
        if (human) {
            String text = event.message;
            text.Append(u"\n\n#FFF0");
            int32_t amounts[ResourceKindCount] = {};
            for (int r = 0; r < ResourceKindCount; ++r)
                amounts[r] = event.amounts[r];
            text.Append(FormatResourceList(amounts));
            Installed<ModelDialogs>().ShowMessage(colour, String(), text);
        }
    }
}
