/*
 * Turns a hero's visit into a capture and reads and writes the record of a capturable
 * construction. A visit by the owner captures nothing, a visit to a guarded construction can only
 * start a battle, and any other visit takes the object out of its current list, changes the owner,
 * runs the owner hook and files it with the new player. The same hook runs when a record is read,
 * so bonus tables follow the owner on both paths.
 */
#include "game/model/mapobjects/OwnableConstruction.h"

#include "game/media/UiText.h"
#include "game/model/files/RecordFields.h"
#include "game/model/heroes/Hero.h"
#include "game/model/heroes/Player.h"
#include "game/model/mapobjects/VisitServices.h"
#include "game/model/program/GameServices.h"
#include "game/model/world/GameRandom.h"
#include "game/model/world/World.h"
#include "vuvoz/io/MemoryStream.h"

#include <new>

namespace {

inline constexpr int32_t CaptureSound = 4;
inline constexpr int32_t PlayerColourCount = 6;

bool IsGuarded(const Army& army)
{
    for (const CreatureStack& stack : army.slots)
        if (!stack.IsEmpty())
            return true;
    return false;
}

}  // namespace

OwnableConstruction::OwnableConstruction(const OwnableTemplate& ownableTemplate, MapPoint cell)
    : MapConstruction(cell), m_template(&ownableTemplate)
{ }

int OwnableConstruction::FootprintCount() const
{
    return static_cast<int>(m_template->footprint.size());
}

// The index must lie in 0 to FootprintCount() - 1; it is not checked here.
void OwnableConstruction::FootprintCell(int index, int32_t& dx, int32_t& dy) const
{
    const CellOffset& offset = m_template->footprint[static_cast<size_t>(index)];
    dx = offset.dx;
    dy = offset.dy;
}

// The field changes before the hook runs, so a hook that asks for Owner() already sees the new
// colour.
void OwnableConstruction::SetOwner(int32_t colour)
{
    const int32_t old = m_owner;
    m_owner = colour;
    OnOwnerChange(colour, old);
}

bool OwnableConstruction::Visit(Hero& hero, bool isActiveHuman)
{
    Player* player = hero.Owner();
    World* world = Services().world;
    if (!player || !world)
        return false;
    if (m_owner == player->Colour()) {
        if (isActiveHuman)
            Installed<VisitDialogs>().LeaveGuards(hero, *this);
        else
            CaptureMessage(hero, false);
        return true;
    }
    // A hero that is not the active human's starts the battle without being asked. Either way the
    // visit reports false, because the owner has not changed here.
    if (IsGuarded(m_guards)) {
        const String name = UiTextString(m_template->nameTextId);
        if (!isActiveHuman || Installed<ModelDialogs>().AskGuards(name, m_guards, player->Colour(), 1) == DialogYes)
            Installed<BattleStarter>().HeroVsOwnable(hero, *this);
        return false;
    }
    // An owner colour that names no player in the game is no owner: the construction is in the World's
    // list then (the World files it there).
    Player* oldOwner = m_owner == NoOwner ? nullptr : world->FindPlayer(m_owner);
    // Holds the construction while it is in neither list. Without it, taking the object out of its
    // old list would destroy the object whose method is running.
    std::unique_ptr<OwnableConstruction> self;
    if (oldOwner)
        self = oldOwner->RemoveOwnedObject(this);
    // Reached with an empty pointer when there is no old owner, or when that player's list did not
    // hold this object.
    if (!self)
        self = world->ReleaseUnownedOwnable(this);
    // Neither list gave the object up, so the visit ends before the owner or any bonus table has
    // changed.
    if (!self)
        return false;
    // The old owner's fog is updated only once the construction has left that player's list.
    if (oldOwner)
        oldOwner->UpdateFog();
    const int32_t old = m_owner;
    m_owner = player->Colour();
    // A colour without a player is passed on as NoOwner: if m_owner was 3 and no player 3 exists,
    // the hook sees a capture from nobody.
    OnOwnerChange(m_owner, oldOwner ? old : NoOwner);
    player->AddOwnedObject(std::move(self), true);
    CaptureMessage(hero, isActiveHuman);
    return true;
}

void OwnableConstruction::CaptureMessage(Hero& hero, bool isActiveHuman)
{
    if (!isActiveHuman)
        return;
    Installed<ModelGame>().PlaySound(CaptureSound);
    const String title = UiTextString(m_template->nameTextId);
    const String text = UiTextString(m_template->captureTextId);
    if (m_template->captureSpriteId == OwnableTemplate::NoCaptureSprite)
        Installed<ModelDialogs>().ShowMessage(hero.OwnerColour(), title, text);
    else
        Installed<VisitDialogs>().ShowSpriteMessage(hero.OwnerColour(), title, text, m_template->captureSpriteId);
}

void OwnableConstruction::NewWeek(const WeekInfo& week, int32_t unused)
{
    (void)week;
    (void)unused;
    // Only unowned constructions grow guards. Empty slots are skipped, so one whose guards are all
    // gone stays unguarded.
    if (m_owner != NoOwner)
        return;
    for (CreatureStack& stack : m_guards.slots)
        if (!stack.IsEmpty())
            stack.Grow(1);
}

// Takes the table from the old kingdom and adds it to the new one, entry by entry. With a bonus of
// 2, an old owner's 5 becomes 3 and a new owner's 0 becomes 2. Equal colours return early, so
// setting the same owner again does not count the bonus twice.
void BonusOwnableConstruction::OnOwnerChange(int32_t newOwner, int32_t oldOwner)
{
    if (newOwner == oldOwner)
        return;
    const BonusOwnableTemplate* bonus = QueryAs<BonusOwnableTemplate>(&Template());
    World* world = Services().world;
    if (!bonus || !world)
        return;
    // An owner colour without a player has no kingdom table to change.
    if (Player* old = oldOwner == NoOwner ? nullptr : world->FindPlayer(oldOwner))
        for (int i = 0; i < HeroStatCount; ++i)
            old->KingdomBonus()[static_cast<size_t>(i)] = SaturatingAdd(old->KingdomBonus()[static_cast<size_t>(i)],
                                                                        -bonus->kingdomBonus[static_cast<size_t>(i)]);
    if (Player* now = newOwner == NoOwner ? nullptr : world->FindPlayer(newOwner))
        for (int i = 0; i < HeroStatCount; ++i)
            now->KingdomBonus()[static_cast<size_t>(i)] =
                SaturatingAdd(now->KingdomBonus()[static_cast<size_t>(i)], bonus->kingdomBonus[static_cast<size_t>(i)]);
}

// ---- The record.

namespace {

struct OwnableRecord {
    uint16_t templateIndex = 0;
    int32_t owner = NoOwner;
    MapPoint position;
    Army guards;
};

// One function serves both directions, so the field order of the reader and the writer cannot
// drift apart.
template <typename Archive>
void TransferOwnable(Archive& a, RecordRef<Archive, OwnableRecord> record)
{
    a.template As<uint16_t>(record.templateIndex);
    // Any negative owner is written as 0xFF. When reading, this value is only a placeholder that
    // the next line replaces.
    uint8_t owner = record.owner < 0 ? 0xFF : static_cast<uint8_t>(record.owner);
    a.template As<uint8_t>(owner);
    TransferPoint(a, record.position);
    TransferArmy(a, record.guards);
    if constexpr (Archive::Reading) {
        // Owner bytes 6 to 254 are refused.
        a.Require(owner == 0xFF || owner < PlayerColourCount);
        record.owner = owner == 0xFF ? NoOwner : owner;
    }
}

}  // namespace

bool OwnableConstruction::Save(MemoryStream& stream, int32_t owner) const
{
    const OwnableRecord record{m_template->templateIndex, owner, Position(), m_guards};
    return WriteRecord(stream, record, [](auto& a, auto& fields) { TransferOwnable(a, fields); });
}

std::unique_ptr<OwnableConstruction> ReadOwnableRecord(MemoryStream& stream,
                                                       const std::vector<std::unique_ptr<OwnableTemplate>>& templates)
{
    OwnableRecord record;
    RecordReader r(stream);
    TransferOwnable(r, record);
    // The range test must come first, since the second test indexes the list; an empty entry in
    // the list is refused too.
    r.Require(record.templateIndex < templates.size() && templates[record.templateIndex]);
    if (!RecordDone(r))
        return nullptr;
    std::unique_ptr<OwnableConstruction> made = templates[record.templateIndex]->CreateInstance(record.position);
    if (!made) {
        stream.MarkFailed();
        return nullptr;
    }
    // The new construction starts unowned, so this adds the bonus to its owner and subtracts it
    // from nobody.
    made->SetOwner(record.owner);
    // Runs on the record before the guards are copied, and only for an accepted record, so a
    // refused one draws nothing from the dice here.
    RandomizeEmptyCounts(Dice(), record.guards);
    made->Guards() = record.guards;
    return made;
}
