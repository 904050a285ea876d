#include "game/model/mapobjects/MapEvent.h"

#include "game/media/UiText.h"
#include "game/media/UiTextIds.h"
#include "game/model/armies/ArmyRecord.h"
#include "game/model/files/GameStreamRecords.h"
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
    for (const CreatureStack& stack : m_guards.slots)
        guarded = guarded || !stack.IsEmpty();
    if (guarded) {
        if (human && show)
            Installed<ModelDialogs>().ShowMessage(
                colour, String(), m_message.IsEmpty() ? UiTextString(UiTextId::EventAttack) : m_message);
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
        for (const RewardItem& item : m_rewards)
            if (std::unique_ptr<RewardItem> done = hero.ApplyReward(item, origin))
                applied.push_back(*done);
        if (human && !applied.empty())
            Installed<VisitDialogs>().ShowRewards(hero, String(), m_rewardText, applied);
        return true;
    }
    if (human && !m_rewardText.IsEmpty())
        Installed<ModelDialogs>().ShowMessage(colour, String(), m_rewardText);
    return true;
}

bool MapEvent::Save(MemoryStream& stream) const
{
    WritePoint(stream, Position());
    WriteArmy(stream, m_guards);
    WriteString(stream, m_rewardText);
    WriteString(stream, m_message);
    stream.WriteU32(m_playerMask);
    WriteItemList(stream, m_rewards);
    stream.WriteU8(m_flags);
    return stream.Ok();
}

std::unique_ptr<MapEvent> ReadMapEventRecord(MemoryStream& stream)
{
    MapPoint position;
    Army guards;
    String rewardText;
    String message;
    uint32_t mask = 0;
    RewardItemList rewards;
    uint8_t flags = 0;
    ReadPoint(stream, position);
    ReadArmy(stream, guards);
    if (stream.Ok())
        ReadString(stream, rewardText);
    if (stream.Ok())
        ReadString(stream, message);
    stream.ReadU32(mask);
    if (stream.Ok() && !ReadItemList(stream, rewards))
        stream.MarkFailed();
    stream.ReadU8(flags);
    for (const RewardItem& item : rewards)
        if (!IsValidRewardItem(item))
            stream.MarkFailed();
    if (!stream.Ok())
        return nullptr;
    RandomizeEmptyCounts(Dice(), guards);
    auto event = std::make_unique<MapEvent>(position);
    event->Guards() = guards;
    event->SetRewardText(rewardText);
    event->SetMessage(message);
    event->SetPlayerMask(mask);
    event->Rewards() = std::move(rewards);
    event->SetFlags(flags);
    return event;
}

void FinishMapEventBattle(Hero& hero, MapEvent& event)
{
    // The army is beaten: the event pays without attacking again, and goes whatever its flags say.
    event.Guards().Clear();
    const bool human = hero.Owner() && hero.Owner()->Kind() == Player::KindHuman;
    if (event.Trigger(hero, human, false))
        if (World* world = Services().world)
            world->RemoveMapEvent(&event);
}
