/*
 * Explains a single reward by opening the dialog that suits its kind and running it modally.
 * ShowRewardInfo first builds the item's look, which supplies the icon and tells whether the entry
 * is valid, and then picks the dialog from the kind. Each dialog is a local object that lives
 * until its DoModal returns, so nothing is handed back or kept.
 */
#include "game/dialogs/visits/RewardInfo.h"

#include <algorithm>

#include "game/dialogs/info/ArtifactInfoDialog.h"
#include "game/dialogs/info/CreatureInfoDialog.h"
#include "game/dialogs/info/LuckMoraleDialog.h"
#include "game/media/UiText.h"
#include "game/media/UiTextIds.h"
#include "game/model/armies/Army.h"
#include "game/model/spells/SpellTable.h"
#include "game/widgets/RewardItemLook.h"
#include "vuvoz/ui/MessageDialog.h"

namespace {

constexpr int32_t ResourceNames = 468;  // + resource
constexpr int32_t ResourcesText = 189;
constexpr int32_t ExperienceTitle = 55;

// Takes text ids rather than strings, so callers can reach an entry in a run of texts by adding
// the sub-type to its first id.
void ShowSpriteMessage(ViewDispatcher* owner, int32_t title, int32_t text, SpriteId sprite, int32_t colour)
{
    SpriteMessageDialog dialog(owner, UiTextString(title), UiTextString(text), sprite, colour);
    dialog.DoModal();
}

// An amount of 200 becomes 127; cast without the clamp it would wrap to -56 and explain bad luck
// instead of good.
void ShowLuckMorale(ViewDispatcher* owner, bool luck, int32_t amount, int32_t colour)
{
    // Only the sign picks the explanation; clamped so that a large amount keeps its sign.
    const auto value = static_cast<int8_t>(std::clamp<int32_t>(amount, INT8_MIN, INT8_MAX));
    LuckMoraleDialog dialog(owner, luck, value, colour);
    dialog.DoModal();
}

}  // namespace

void ShowRewardInfo(ViewDispatcher* owner, const RewardItem& item, int32_t frameColour)
{
    // The icon and the sub-type's range are those the rewards dialog went by; an invalid entry there is
    // nothing to explain here.
    const RewardItemLook look = RewardItemLook::Build(item);
    // Must come before the switch, where the sub-type is added to text ids with no further check.
    if (look.sprite == RewardItemLook::InvalidSprite)
        return;
    // There is no default branch, so a kind not listed opens nothing.
    switch (item.kind) {
    case RewardKind::Resource:
        ShowSpriteMessage(owner, ResourceNames + item.subType, ResourcesText, look.sprite, frameColour);
        return;
    case RewardKind::Experience:
        ShowSpriteMessage(owner, ExperienceTitle, UiTextId::ExperienceHelp, look.sprite, frameColour);
        return;
    case RewardKind::SpellPoints:
        ShowSpriteMessage(owner, UiTextId::Mana, UiTextId::SpellPointsHelp, look.sprite, frameColour);
        return;
    case RewardKind::TravelPoints:
        ShowSpriteMessage(owner, UiTextId::TravelPoints, UiTextId::TravelPointsHelp, look.sprite, frameColour);
        return;
    case RewardKind::Morale:
    case RewardKind::Luck:
        // Both kinds share a dialog, and the flag tells it which of the two to explain.
        ShowLuckMorale(owner, item.kind == RewardKind::Luck, item.amount, frameColour);
        return;
    case RewardKind::PrimarySkill:
        // Names and help texts must list the skills in the same order, since one sub-type indexes
        // both: sub-type 2 takes the third of each.
        ShowSpriteMessage(owner, UiTextId::PrimarySkillNames + item.subType, UiTextId::PrimarySkillHelp + item.subType,
                          look.sprite, frameColour);
        return;
    case RewardKind::Artifact: {
        // The null pointer stands for no hero, as the reward is explained apart from whoever
        // received it.
        ArtifactInfoDialog dialog(owner, static_cast<uint16_t>(item.subType), nullptr);
        dialog.DoModal();
        return;
    }
    case RewardKind::Spell:
        ShowSpriteMessage(owner, UiTextId::SpellNames + item.subType, SpellDescriptionText(item.subType, 0),
                          look.sprite, frameColour);
        return;
    case RewardKind::Creatures: {
        // A stack made up for display from the reward's type and count; it belongs to no army.
        CreatureStack stack{item.subType, item.amount};
        CreatureInfoDialog dialog(owner, frameColour, stack, CreatureStats{}, false, 0);
        dialog.DoModal();
        return;
    }
    }
}
