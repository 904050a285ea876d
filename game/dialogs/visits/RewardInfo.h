#pragma once
// ShowRewardInfo: what one reward of the rewards dialog is, explained in the dialog of its kind, run
// modally and closed by a tap: resources, experience, spell points, travel points, primary skills and
// spells in a message with the reward's icon; morale and luck in their own dialog for the amount; an
// artifact in its information dialog (no hero); creatures in the creature information for a stack of
// that count, without bonuses, morale or dismissal. An item the rewards dialog shows as an invalid entry
// opens nothing. The rewards dialog itself closes on a tap on an item and does not call it.

#include <cstdint>

#include "game/model/mapobjects/RewardItem.h"

class ViewDispatcher;

void ShowRewardInfo(ViewDispatcher* owner, const RewardItem& item, int32_t frameColour);
