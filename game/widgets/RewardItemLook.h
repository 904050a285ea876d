#pragma once
// What the rewards dialog shows for one reward item: its icon and its amount text. Amounts of resources,
// experience, points, morale, luck and skills carry their sign, creatures their bare count, artifacts and
// spells none. An item the game cannot show (an unknown kind, a sub-type outside its table, an artifact
// the installed database does not know) is the invalid-entry icon with "Invalid Entry".

#include "game/media/SpriteId.h"
#include "game/media/UiSprite.h"
#include "game/model/mapobjects/RewardItem.h"
#include "vuvoz/base/String.h"

struct RewardItemLook {
    static constexpr SpriteId InvalidSprite = UiSprite::Exit;
    static constexpr const char16_t* InvalidText = u"Invalid Entry";

    SpriteId sprite = InvalidSprite;
    String amountText;

    static RewardItemLook Build(const RewardItem& item);
};
