#pragma once

// An invisible trigger on a map cell: when a hero of a matching player steps onto it, it shows its texts,
// may attack the hero with an army of its own, and gives its rewards. Events never enter the object grid.

#include "game/model/armies/Army.h"
#include "game/model/mapobjects/MapObject.h"
#include "game/model/mapobjects/RewardItem.h"
#include "vuvoz/base/String.h"

#include <cstdint>
#include <memory>

class Hero;
class MemoryStream;

class MapEvent final : public MapObject {
    ZV_TYPED_OBJECT(MapEvent)
public:
    static constexpr uint8_t ForHumans = 0x01;
    static constexpr uint8_t ForComputers = 0x02;
    static constexpr uint8_t Stays = 0x04;

    explicit MapEvent(MapPoint position) : MapObject(position, false) { }

    // True when no battle was started. A guarded event attacks (with its message, or text 184, shown to
    // a human when show is set); an unguarded one shows its message and applies its rewards.
    bool Trigger(Hero& hero, bool human, bool show);
    // Whether the flags let the event fire for a player of that kind.
    bool FiresFor(bool human) const { return (m_flags & (human ? ForHumans : ForComputers)) != 0; }

    RewardItemList& Rewards() { return m_rewards; }
    const RewardItemList& Rewards() const { return m_rewards; }
    uint32_t PlayerMask() const { return m_playerMask; }
    void SetPlayerMask(uint32_t mask) { m_playerMask = mask; }
    const String& RewardText() const { return m_rewardText; }
    void SetRewardText(const String& text) { m_rewardText = text; }
    const String& Message() const { return m_message; }
    void SetMessage(const String& message) { m_message = message; }
    Army& Guards() { return m_guards; }
    const Army& Guards() const { return m_guards; }
    uint8_t Flags() const { return m_flags; }
    void SetFlags(uint8_t flags) { m_flags = flags; }

    // Position, seven guard stacks, reward text, message, u32 player mask, rewards, u8 flags.
    bool Save(MemoryStream& stream) const;

private:
    RewardItemList m_rewards;
    uint32_t m_playerMask = 0;
    String m_rewardText;
    String m_message;
    Army m_guards;
    uint8_t m_flags = 0;
};

// Null, with the stream marked failed, for a short record, a guard of no creature of the table, or a
// reward the game does not have.
std::unique_ptr<MapEvent> ReadMapEventRecord(MemoryStream& stream);

// After a won battle against the event's army: its rewards, then it goes.
void FinishMapEventBattle(Hero& hero, MapEvent& event);
