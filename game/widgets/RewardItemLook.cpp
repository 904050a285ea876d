/*
 * Turns a reward item into a sprite id and an amount string without drawing anything. Build
 * switches on the item's kind, checks the sub-type where it selects an entry, and offsets a base
 * sprite by it; the small helpers above it make the signed and the invalid results. A failed check
 * ends in the same invalid look, so a caller has something to show whatever the item.
 */
#include "game/widgets/RewardItemLook.h"

#include "game/media/DrawingRoutines.h"
#include "game/model/armies/CreatureRecord.h"
#include "game/model/armies/ResourceSet.h"
#include "game/model/files/GameObjectDatabase.h"
#include "game/model/heroes/HeroTemplate.h"
#include "game/model/program/GameServices.h"

namespace {

// The good, neutral and bad icon of morale or luck by the amount's sign.
SpriteId SignedIcon(SpriteId good, int32_t amount)
{
    // Relies on the three icons having consecutive sprite ids: an amount of 2 gives good, 0 gives
    // good + 1 and -1 gives good + 2.
    return amount > 0 ? good : amount == 0 ? good + 1 : good + 2;
}

RewardItemLook Signed(SpriteId sprite, int32_t amount)
{
    return RewardItemLook{sprite, FormatNumber(amount, true)};
}

RewardItemLook Invalid()
{
    return RewardItemLook{RewardItemLook::InvalidSprite, String(RewardItemLook::InvalidText)};
}

bool InRange(int32_t value, int32_t count)
{
    return value >= 0 && value < count;
}

}  // namespace

RewardItemLook RewardItemLook::Build(const RewardItem& item)
{
    const int32_t amount = item.amount;
    switch (item.kind) {
    case RewardKind::Resource:
        // Checked as a signed number before the cast below: a sub-type of -1 would otherwise
        // become a huge unsigned offset.
        if (!InRange(item.subType, ResourceKindCount))
            return Invalid();
        return Signed(UiSprite::ResourcePicture + static_cast<uint32_t>(item.subType), amount);
    case RewardKind::Experience:
        return Signed(UiSprite::Experience, amount);
    case RewardKind::SpellPoints:
        return Signed(UiSprite::SpellPoints, amount);
    case RewardKind::TravelPoints:
        return Signed(UiSprite::TravelPoints, amount);
    case RewardKind::Morale:
        return Signed(SignedIcon(UiSprite::MoralePlus, amount), amount);
    case RewardKind::Luck:
        return Signed(SignedIcon(UiSprite::LuckPlus, amount), amount);
    case RewardKind::PrimarySkill:
        if (!InRange(item.subType, 4))
            return Invalid();
        return Signed(UiSprite::PrimarySkillLarge + static_cast<uint32_t>(item.subType), amount);
    case RewardKind::Artifact: {
        const GameObjectDatabase* database = Services().database;
        // A missing database and an unknown artifact id both leave the pointer null and so give
        // the invalid look.
        const ArtifactTemplate* artifact =
            database != nullptr ? database->artifacts.Find(static_cast<uint32_t>(item.subType)) : nullptr;
        if (artifact == nullptr)
            return Invalid();
        return RewardItemLook{artifact->spriteId, String()};
    }
    case RewardKind::Spell:
        if (!InRange(item.subType, SpellCount))
            return Invalid();
        return RewardItemLook{UiSprite::SpellIcon + static_cast<uint32_t>(item.subType), String()};
    case RewardKind::Creatures:
        if (!InRange(item.subType, CreatureCount))
            return Invalid();
        return RewardItemLook{UiSprite::CreaturePortrait + static_cast<uint32_t>(item.subType),
                              FormatNumber(amount, false)};
    }
    return Invalid();
}
