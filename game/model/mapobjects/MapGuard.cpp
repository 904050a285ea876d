/*
 * Creates wandering creature groups, decides how they meet a hero, and stores them. A creature
 * spec and a count are settled once, in the constructor, by PickGuardCreature and RollGuardCount;
 * from then on the group holds a definite creature. Encounter asks Reaction how the group feels
 * about the hero's army and turns the answer into joining, leaving or a battle. Groups live in
 * slots of one shared pool through the class's own new and delete. Records are written from a view
 * of the group and read into a separate struct, both through TransferGuard.
 */
#include "game/model/mapobjects/MapGuard.h"
#include "game/model/mapobjects/MapGuardSlots.h"

#include "game/media/DrawingRoutines.h"
#include "game/media/SoundIds.h"
#include "game/media/UiSprite.h"
#include "game/media/UiText.h"
#include "game/media/UiTextIds.h"
#include "game/model/armies/CreatureTable.h"
#include "game/model/files/RecordFields.h"
#include "game/model/heroes/Hero.h"
#include "game/model/heroes/Player.h"
#include "game/model/mapobjects/VisitServices.h"
#include "game/model/program/GameServices.h"
#include "game/model/world/GameRandom.h"
#include "vuvoz/base/SlotPool.h"
#include "vuvoz/io/MemoryStream.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <type_traits>
#include <vector>

bool IsValidGuardSpec(int32_t spec)
{
    // A spec is either a creature id, AnyCreatureSpec itself for any creature, or AnyCreatureSpec
    // + n for a creature of level n, with n from 1 to 6.
    return (spec >= 0 && spec < CreatureCount) || (spec >= AnyCreatureSpec && spec <= AnyCreatureSpec + 6);
}

CreatureId PickGuardCreature(int32_t spec)
{
    if (!IsValidGuardSpec(spec))
        return NoCreature;
    // The check above let through only ids and the random specs, so anything below AnyCreatureSpec
    // is already a creature id.
    if (spec < AnyCreatureSpec)
        return spec;
    if (spec == AnyCreatureSpec)
        return Dice().Random(CreatureCount);
    // AnyCreatureSpec + 3 collects the creatures of level 3 and draws one of them with equal
    // chance.
    const int level = spec - AnyCreatureSpec;
    std::vector<CreatureId> ofLevel;
    for (CreatureId id = 0; id < CreatureCount; ++id)
        if (CreatureOf(id).level == level)
            ofLevel.push_back(id);
    // Also keeps the draw below from being asked to choose among zero creatures.
    if (ofLevel.empty())
        return NoCreature;
    return ofLevel[static_cast<size_t>(Dice().Random(static_cast<int>(ofLevel.size())))];
}

int32_t RollGuardCount(CreatureId creature)
{
    if (creature < 0 || creature >= CreatureCount)
        return 0;
    const CreatureRecord& record = CreatureOf(creature);
    // At least 1, because the root divides below and a creature of value 0 would otherwise divide
    // by zero.
    const uint32_t root = std::max<uint32_t>(1, ISqrt(record.value));
    const uint32_t r = static_cast<uint32_t>(Dice().Random(80));
    // Dearer creatures come in smaller groups. For value 100 and level 2 the root is 10 and r runs
    // from 0 to 79, so the count is (150 + 20 + r) / 10, from 17 to 24.
    return static_cast<int32_t>((150u + 10u * record.level + r) / root);
}

static_assert(sizeof(MapGuard) <= 56, "a wandering group fills a 56-byte slot");
static_assert(alignof(MapGuard) <= SlotPool::SlotAlignment, "a slot is aligned for a wandering group");

namespace {

// Never destroyed: a group deleted while the program ends (a world torn down by a static's destructor)
// still finds its pool.
SlotPool& GuardSlots()
{
    static SlotPool* const pool = new SlotPool(sizeof(MapGuard));
    return *pool;
}

}  // namespace

void ExpectManyMapGuards(std::size_t count)
{
    GuardSlots().ExpectBurst(count);
}

void* MapGuard::operator new(std::size_t bytes)
{
    // This form of new may not return null to the language, so a failed request ends the program
    // here. Callers who want to handle failure use the nothrow form.
    void* const slot = operator new(bytes, std::nothrow);
    if (!slot) {
        std::fputs("out of memory for a wandering group\n", stderr);
        std::abort();
    }
    return slot;
}

void* MapGuard::operator new(std::size_t bytes, const std::nothrow_t&) noexcept
{
    // A request larger than a slot gets null rather than a slot it would overrun.
    return bytes <= GuardSlots().SlotBytes() ? GuardSlots().Take() : nullptr;
}

void MapGuard::operator delete(void* guard) noexcept
{
    // A plain new expression also returns its slot through here when the constructor throws.
    GuardSlots().Give(guard);
}

MapGuard::MapGuard(MapPoint position, int32_t creatureSpec, int32_t count, int32_t joinValue,
                   MapGuardDisposition disposition, bool noGrowth)
    : MapObject(position, true),
      m_joinValue(joinValue),
      m_disposition(static_cast<uint8_t>(disposition)),
      m_noGrowth(noGrowth ? 1 : 0)
{
    static_assert(UiSprite::CreaturePortrait + CreatureCount <= 0xFFFF, "a guard's sprite is held in 16 bits");
    // The spec itself is not kept. A group made from a random spec is saved with the creature
    // picked here and comes back as that creature.
    const CreatureId creature = PickGuardCreature(creatureSpec);
    m_stack.type = creature;
    // A count of 0 asks for a roll and any other is kept as given. Without a creature the count is
    // 0 whatever was passed.
    m_stack.count = creature == NoCreature ? 0 : (count == 0 ? RollGuardCount(creature) : count);
    // Without a creature the portrait falls back to that of creature 0, so NoCreature never enters
    // the sum.
    m_sprite = static_cast<uint16_t>(UiSprite::CreaturePortrait + (creature == NoCreature ? 0 : creature));
}

MapGuardReaction MapGuard::Reaction(const Hero& hero) const
{
    // Strengths summed wide: a large army of dear creatures passes 32 bits.
    const uint64_t guard =
        m_stack.IsEmpty() ? 0 : uint64_t(std::max(m_stack.count, 0)) * CreatureOf(m_stack.type).value;
    uint64_t strength = 0;
    for (const CreatureStack& stack : hero.GetArmy().slots)
        if (!stack.IsEmpty() && stack.type < CreatureCount)
            strength += uint64_t(std::max(stack.count, 0)) * CreatureOf(stack.type).value;
    // The hero must have strictly more than twice the group's strength: against 10 creatures of
    // value 50, which make 500, an army of 1001 scares them and one of 1000 does not.
    const bool scared = Disposition() != MapGuardDisposition::Hostile && strength > 2 * guard;
    // A diplomacy of 30 gives 30 / 2 + 5 = 20, so groups with a join value up to 19 are willing.
    // The cap of 100 keeps a join value of 100 or more out of reach.
    const int64_t threshold = std::min<int64_t>(int64_t{hero.GetStat(StatDiplomacy)} / 2 + 5, 100);
    // AlwaysJoins ignores both strength and diplomacy, while MayJoin needs a stronger hero as well
    // as a low enough join value. A hostile group can pass neither this test nor the one above, so
    // it fights.
    const bool joins = Disposition() == MapGuardDisposition::AlwaysJoins ||
        (Disposition() == MapGuardDisposition::MayJoin && strength > guard && threshold > m_joinValue);
    if (scared && joins)
        return MapGuardReaction::JoinsElseScatters;
    if (scared)
        return MapGuardReaction::Scatters;
    if (joins)
        return MapGuardReaction::JoinsElseFights;
    return MapGuardReaction::Fights;
}

// Returns true when the group has joined or left and false when a battle was started. The group is
// not removed from the map here.
bool MapGuard::Encounter(Hero& hero, bool isActiveHuman)
{
    const MapGuardReaction reaction = Reaction(hero);
    const bool offersToJoin =
        reaction == MapGuardReaction::JoinsElseScatters || reaction == MapGuardReaction::JoinsElseFights;
    if (!isActiveHuman) {
        // A computer hero takes a group that offers itself, and pursues one that scatters.
        ComputerPlayers* computers = Services().computers;
        // A hero without an owner, or an offer that JoinGuard answers with zero, goes on to the
        // battle below.
        if (offersToJoin && computers && hero.Owner() &&
            computers->JoinGuard(*hero.Owner(), hero.GetArmy(), m_stack) != 0)
            return true;
        Installed<BattleStarter>().HeroVsMapGuard(hero, *this);
        return false;
    }
    const int32_t colour = hero.OwnerColour();
    if (!m_message.IsEmpty())
        Installed<ModelDialogs>().ShowMessage(colour, String(), m_message);
    const String title = UiTextString(CreatureTitleText(m_stack.type));
    bool askScatter = reaction == MapGuardReaction::Scatters;
    if (offersToJoin) {
        if (Installed<VisitDialogs>().Ask(
                colour, String(), String::Format(UiText(UiTextId::GuardsWishToJoin), title.Chars())) == DialogYes) {
            // If the army cannot take the group, MakeRoom gets the stack, and the encounter counts
            // as settled either way.
            if (!hero.GetArmy().AddCreatures(m_stack.type, m_stack.count))
                Installed<ModelDialogs>().MakeRoom(hero, m_stack);
            Installed<ModelGame>().PlaySound(SoundVanish);
            return true;
        }
        // After a refused offer, only a group that was also scared goes on to the second question;
        // the other kind fights at once.
        askScatter = reaction == MapGuardReaction::JoinsElseScatters;
    }
    // Here the answer No lets the group go, and any other answer leads to the battle.
    if (askScatter &&
        Installed<VisitDialogs>().Ask(colour, String(),
                                      String::Format(UiText(UiTextId::GuardsScatter), title.Chars())) == DialogNo) {
        Installed<ModelGame>().PlaySound(SoundVanish);
        return true;
    }
    Installed<BattleStarter>().HeroVsMapGuard(hero, *this);
    return false;
}

void MapGuard::NewWeek(const WeekInfo& week)
{
    (void)week;
    // The kind of week plays no part for wandering groups, unlike for dwellings.
    if (!m_noGrowth && !m_stack.IsEmpty())
        m_stack.Grow(1);
}

// ---- The record.

namespace {

// The record as stored: a creature spec rather than a creature, and a join value of -1 for a roll. It is
// read into a record of its own and written from the group's fields with its message lent, not copied.
template <typename Message>
struct MapGuardFields {
    // RecordOf fills these members by position, so their order has to match it.
    CreatureStack stack;
    int32_t joinValue = 0;
    uint8_t disposition = 0;
    uint8_t noGrowth = 0;
    MapPoint position;
    Message message;
};
using MapGuardRecord = MapGuardFields<String>;
using MapGuardView = MapGuardFields<const String&>;

template <typename Archive, typename Record>
void TransferGuard(Archive& a, Record& guard)
{
    // Reading needs a record that owns its message, while writing uses the const view that borrows
    // one. Any other pairing stops the build.
    static_assert(std::is_same_v<Record, std::conditional_t<Archive::Reading, MapGuardRecord, const MapGuardView>>);
    a.template As<int16_t>(guard.stack.type);
    a.template As<uint32_t>(guard.stack.count);
    a.template As<int8_t>(guard.joinValue);
    a.template As<uint8_t>(guard.disposition);
    a.template As<uint8_t>(guard.noGrowth);
    TransferPoint(a, guard.position);
    TransferString(a, guard.message);
    // The disposition is checked here because ReadMapGuardRecord casts it to the enum without
    // another test.
    if constexpr (Archive::Reading)
        a.Require(IsValidGuardSpec(guard.stack.type) && guard.stack.count >= 0 && guard.disposition <= 2);
}

MapGuardView RecordOf(const MapGuard& guard)
{
    // The view refers to the group's own message, so it must not outlive the group.
    return MapGuardView{guard.Stack(),    guard.JoinValue(), static_cast<uint8_t>(guard.Disposition()),
                        guard.NoGrowth(), guard.Position(),  guard.Message()};
}

}  // namespace

bool MapGuard::Save(MemoryStream& stream) const
{
    return WriteRecord(stream, RecordOf(*this), [](auto& a, auto& fields) { TransferGuard(a, fields); });
}

bool SaveMapGuardRecords(MemoryStream& stream, const std::vector<std::unique_ptr<MapGuard>>& guards)
{
    // Each group is written with the same fields as in Save. Every pointer is dereferenced, so the
    // vector must hold no null entries.
    return WriteRecordRun(
        stream, guards.size(), [&guards](size_t i) { return RecordOf(*guards[i]); },
        [](auto& a, auto& fields) { TransferGuard(a, fields); });
}

std::unique_ptr<MapGuard> ReadMapGuardRecord(MemoryStream& stream)
{
    MapGuardRecord record;
    if (!ReadRecord(stream, record, [](auto& a, auto& fields) { TransferGuard(a, fields); }))
        return nullptr;
    // A stored -1 becomes a value from 0 to 99. The group then saves that value, so loading it
    // again does not roll anew. This draw comes before the constructor's draws for creature and
    // count; changing the order would give different groups from the same dice sequence.
    const int32_t joinValue = record.joinValue == -1 ? Dice().Random(100) : record.joinValue;
    auto guard = std::make_unique<MapGuard>(record.position, record.stack.type, record.stack.count, joinValue,
                                            static_cast<MapGuardDisposition>(record.disposition), record.noGrowth != 0);
    guard->SetMessage(record.message);
    return guard;
}
