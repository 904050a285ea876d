/*
 * Runs an event that a hero sets off on the map and stores it as a record. Trigger either hands a
 * guarded event to the battle starter or pays out at once. After a won battle FinishMapEventBattle
 * empties the guards and calls Trigger again, so both cases share one payout. Trigger looks at
 * neither the player mask nor the flags; those are left to its caller. Saving and reading go
 * through a plain record struct and one transfer function.
 */
#include "game/model/mapobjects/MapEvent.h"

#include "game/media/UiText.h"
#include "game/media/UiTextIds.h"
#include "game/model/files/RecordFields.h"
#include "game/model/heroes/Hero.h"
#include "game/model/heroes/Player.h"
#include "game/model/mapobjects/Treasury.h"
#include "game/model/mapobjects/VisitServices.h"
#include "game/model/program/GameServices.h"
#include "game/model/world/GameRandom.h"
#include "game/model/world/World.h"
#include "vuvoz/io/MemoryStream.h"

bool MapEvent::Trigger(Hero& hero, bool human, bool show)
{
    const int32_t colour = hero.OwnerColour();
    bool guarded = false;
    // One stack that is not empty is enough to make the event attack.
    for (const CreatureStack& stack : m_guards.slots)
        guarded = guarded || !stack.IsEmpty();
    if (guarded) {
        if (human && show)
            Installed<ModelDialogs>().ShowMessage(
                colour, String(), m_message.IsEmpty() ? UiTextString(UiTextId::EventAttack) : m_message);
        // Nothing is paid on this path. The false result tells the caller that the rewards still
        // wait on the battle.
        Installed<BattleStarter>().HeroVsMapEvent(hero, *this);
        return false;
    }
    if (human && show && !m_message.IsEmpty())
        Installed<ModelDialogs>().ShowMessage(colour, String(), m_message);
    if (!m_rewards.empty()) {
        RewardItemList applied;
        // The event's morale and luck carry an origin of their own range, apart from the sites' kind
        // numbers and template origins, so that no site takes them for its own mark.
        const uint32_t origin = 0x40000000u | (Serial() & 0x3FFFFFFFu);
        // ApplyReward returns null for a reward that did not take effect, so the dialog lists only
        // what the hero really got.
        for (const RewardItem& item : m_rewards)
            if (std::unique_ptr<RewardItem> done = hero.ApplyReward(item, origin))
                applied.push_back(*done);
        if (human && !applied.empty())
            Installed<VisitDialogs>().ShowRewards(hero, String(), m_rewardText, applied);
        return true;
    }
    // Reached only by an event without rewards. Otherwise the reward text goes out with the reward
    // list.
    if (human && !m_rewardText.IsEmpty())
        Installed<ModelDialogs>().ShowMessage(colour, String(), m_rewardText);
    return true;
}

// ---- The record.

namespace {

// Save fills this struct by position, so its member order has to match the initializer there.
struct MapEventRecord {
    MapPoint position;
    Army guards;
    String rewardText;
    String message;
    uint32_t playerMask = 0;
    RewardItemList rewards;
    uint8_t flags = 0;
};

// One function serves both directions, which keeps the order of fields the same for writing and
// reading. Moving a line changes the stored layout.
template <typename Archive>
void TransferEvent(Archive& a, RecordRef<Archive, MapEventRecord> event)
{
    TransferPoint(a, event.position);
    TransferArmy(a, event.guards);
    TransferString(a, event.rewardText);
    TransferString(a, event.message);
    a.template As<uint32_t>(event.playerMask);
    TransferItemList(a, event.rewards);
    a.template As<uint8_t>(event.flags);
    // Rewards are checked only on reading, and one invalid item fails the whole record.
    if constexpr (Archive::Reading)
        for (const RewardItem& item : event.rewards)
            a.Require(IsValidRewardItem(item));
}

}  // namespace

bool MapEvent::Save(MemoryStream& stream) const
{
    const MapEventRecord record{Position(), m_guards, m_rewardText, m_message, m_playerMask, m_rewards, m_flags};
    return WriteRecord(stream, record, [](auto& a, auto& fields) { TransferEvent(a, fields); });
}

std::unique_ptr<MapEvent> ReadMapEventRecord(MemoryStream& stream)
{
    MapEventRecord record;
    if (!ReadRecord(stream, record, [](auto& a, auto& fields) { TransferEvent(a, fields); }))
        return nullptr;
    // A record that failed to read has already returned, so it takes nothing from the dice.
    RandomizeEmptyCounts(Dice(), record.guards);
    auto event = std::make_unique<MapEvent>(record.position);
    event->Guards() = record.guards;
    event->SetRewardText(record.rewardText);
    event->SetMessage(record.message);
    event->SetPlayerMask(record.playerMask);
    event->Rewards() = std::move(record.rewards);
    event->SetFlags(record.flags);
    return event;
}

void FinishMapEventBattle(Hero& hero, MapEvent& event)
{
    // The army is beaten: the event pays without attacking again, and goes whatever its flags say.
    event.Guards().Clear();
    // A hero without an owner counts as not human, so the rewards are applied without a dialog.
    const bool human = hero.Owner() && hero.Owner()->Kind() == Player::KindHuman;
    // With show false the opening message is not repeated. The removal comes last because Trigger
    // still reads the event's rewards and text.
    if (event.Trigger(hero, human, false))
        if (World* world = Services().world)
            world->RemoveMapEvent(&event);
}
