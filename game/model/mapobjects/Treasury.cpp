/*
 * Decides what a treasury holds, pays it out once and keeps both facts in the saved game. For a
 * map's record, Load calls RollContents, which picks one template variant by chance and draws its
 * random artifacts and spells; for a saved game, Load reads back the looted flag and item list
 * that Save wrote. The base class's Visit deals with the guards and then calls Reward, which hands
 * the items to the hero and sets the flag. IsValidRewardItem screens drawn and loaded items alike.
 */
#include "game/model/mapobjects/Treasury.h"

#include "game/media/UiText.h"
#include "game/media/UiTextIds.h"
#include "game/model/files/GameObjectDatabase.h"
#include "game/model/files/GameStreamRecords.h"
#include "game/model/heroes/Hero.h"
#include "game/model/mapobjects/TeachingSites.h"
#include "game/model/mapobjects/VisitServices.h"
#include "game/model/mapobjects/VisitableKinds.h"
#include "game/model/program/GameServices.h"
#include "game/model/world/GameRandom.h"
#include "vuvoz/io/MemoryStream.h"

bool IsValidRewardItem(const RewardItem& item)
{
    switch (item.kind) {
    case RewardKind::Resource:
        return item.subType >= 0 && item.subType < ResourceKindCount;
    case RewardKind::Experience:
    case RewardKind::SpellPoints:
    case RewardKind::TravelPoints:
    case RewardKind::Morale:
    case RewardKind::Luck:
        return true;
    case RewardKind::PrimarySkill:
        return item.subType >= 0 && item.subType <= 3;
    case RewardKind::Artifact: {
        // A negative subType becomes a huge id here (-1 turns into 0xFFFFFFFF) and so fails the
        // tests below.
        const uint32_t id = static_cast<uint32_t>(item.subType);
        return id < NoArtifact || id == UltimateArtifactId ||
            (id >= RandomArtifactBase && id <= RandomArtifactBase + 4);
    }
    case RewardKind::Spell:
        return item.subType >= 0 && item.subType < SpellCount;
    case RewardKind::Creatures:
        return item.subType >= 0 && item.subType < CreatureCount && item.amount >= 0;
    }
    // Reached by a kind outside the enum, which a damaged file can hold.
    return false;
}

void Treasury::RollContents()
{
    m_looted = 0;
    m_rewards.clear();
    int64_t r = Dice().Random(100);
    const TreasuryRecord* chosen = nullptr;
    // The chances act as adjoining ranges. With chances 30 and 50, a draw of 45 misses the first,
    // drops to 15 and takes the second; a draw of 85 ends at 5 and takes none.
    for (const TreasuryRecord& variant : Template().fields.treasury) {
        // A chance of 0 never wins, also when the draw is 0.
        if (r < int64_t{variant.chance}) {
            chosen = &variant;
            break;
        }
        r -= variant.chance;
    }
    if (!chosen)
        return;
    // Replaces the guards read from the map record; when no variant is chosen, those stay.
    Guards() = chosen->guards;
    const GameObjectDatabase* database = Services().database;
    RewardItemList drawn;
    // Each item is a copy, so the draws below leave the shared template unchanged.
    for (RewardItem item : chosen->items) {
        if (item.kind == RewardKind::Artifact) {
            item.subType =
                database ? database->artifacts.DrawRandom(Dice(), static_cast<uint32_t>(item.subType)) : NoArtifact;
        } else if (item.kind == RewardKind::Spell) {
            // Level 3 in the template is passed on as 2; 0 or less is passed as -1.
            item.subType = DrawSpellOfLevel(item.subType > 0 ? item.subType - 1 : -1);
        }
        // A level without an artifact or spell to draw gives nothing, rather than an entry no saved game
        // could hold.
        if (IsValidRewardItem(item) && !(item.kind == RewardKind::Artifact && item.subType == NoArtifact))
            drawn.push_back(item);
    }
    m_rewards = std::move(drawn);
}

void Treasury::Reward(Hero& hero, bool isActiveHuman)
{
    if (!m_looted) {
        // Collects what ApplyReward hands back, so the dialog lists what the hero got rather than
        // what was stored.
        RewardItemList applied;
        for (const RewardItem& item : m_rewards)
            if (std::unique_ptr<RewardItem> done = hero.ApplyReward(item, TemplateOrigin(Template())))
                applied.push_back(*done);
        if (isActiveHuman && !applied.empty())
            Installed<VisitDialogs>().ShowRewards(hero, Name(), UiTextString(UiTextId::TreasuryFound), applied);
        // Set even if nothing could be applied. The item list stays filled, so this flag alone
        // stops a second payout.
        m_looted = 1;
    } else if (isActiveHuman) {
        Installed<ModelDialogs>().ShowMessage(hero.OwnerColour(), Name(),
                                              String::Format(UiText(UiTextId::TreasuryDeserted), Name().Chars()));
    }
    NoteVisitor(*this, hero.TemplateId());
}

bool Treasury::Save(MemoryStream& stream) const
{
    VisitableConstruction::Save(stream);
    stream.WriteU8(m_looted);
    WriteItemList(stream, m_rewards);
    return stream.Ok();
}

bool Treasury::Load(MemoryStream& stream, uint8_t& state)
{
    if (!VisitableConstruction::Load(stream, state))
        return false;
    if (state == 0) {
        RollContents();
        return true;
    }
    // Read into locals, so a short or invalid list leaves the looted flag and the rewards
    // unchanged.
    uint8_t looted = 0;
    RewardItemList rewards;
    stream.ReadU8(looted);
    if (!stream.Ok() || !ReadItemList(stream, rewards)) {
        stream.MarkFailed();
        return false;
    }
    for (const RewardItem& item : rewards)
        if (!IsValidRewardItem(item)) {
            stream.MarkFailed();
            return false;
        }
    m_looted = looted ? 1 : 0;
    m_rewards = std::move(rewards);
    return true;
}
