#pragma once

// What the hero's walk and the map's constructions, items, guards and events ask of the program above
// the model: the questions and notices of a visit, the battles an encounter starts, the step feedback of
// the adventure map, the computer players' choices and the adventure spells. Like the model's other
// services each is a small interface, installed in ModelServices (GameServices.h) by the program at
// start-up and faked by tests. Where no program runs, a null pointer means the headless stand-in
// (HeadlessServices.h): no dialog is shown, a question is answered No, a dialog that could change
// something changes nothing, and no battle is fought.
//
// A battle is started here and decided elsewhere. When the hero wins, the battle's end calls back into
// the model, so the encounter finishes as if it had been unguarded:
//   a construction's guards (visitable or capturable)  -> Hero::ActivateObject(construction) again;
//   a map item's guards                                  -> Hero::VisitMapItem(item, true);
//   a wandering group                                    -> Hero::VisitGuard(guard, true);
//   a map event's army                                   -> FinishMapEventBattle(hero, event);
//   a castle                                             -> Hero::CaptureCastle(castle, true).

#include "game/model/armies/Army.h"
#include "game/model/mapobjects/MapObject.h"
#include "game/model/mapobjects/RewardItem.h"
#include "game/model/program/GameServices.h"
#include "vuvoz/base/String.h"
#include "vuvoz/ui/Dialog.h"

#include <cstdint>

class Hero;
class MapConstruction;
class MapEvent;
class VisitableConstruction;
class MapGuard;
class MapItem;
class OwnableConstruction;
class Player;
class TreasureChest;
struct PathStep;

// The dialogs of visits beyond the message and guard questions of ModelDialogs. Colours are the player
// colour of the dialog's frame, -1 for the neutral frame. Results are the dialog button ids (DialogOk,
// DialogCancel, DialogYes, DialogNo) or the chest's own two.
class VisitDialogs {
public:
    static constexpr int ChestGold = 100;
    static constexpr int ChestExperience = 101;

    virtual ~VisitDialogs() = default;
    // A yes/no question; DialogYes or DialogNo.
    virtual int Ask(int32_t colour, const String& title, const String& text) = 0;
    virtual void ShowSpriteMessage(int32_t colour, const String& title, const String& text, uint32_t sprite) = 0;
    // Lists what a visit gave; changes nothing itself.
    virtual void ShowRewards(Hero& hero, const String& title, const String& text, const RewardItemList& items) = 0;
    virtual void ShowPuzzle(Player& player, int newlyRevealed) = 0;
    virtual void ShowWitchHut(int32_t skill, int32_t colour) = 0;
    virtual void ShowArtifactInfo(uint16_t artifact, Hero& hero) = 0;
    // The recruit dialog: on Ok it moves the bought creatures into the army, lowers the stack's count by
    // as many, takes their price from the player and answers DialogOk; DialogCancel changes nothing.
    virtual int Recruit(CreatureStack& stack, Army& target, int32_t colour) = 0;
    // The chest's two offers; ChestGold or ChestExperience. Changes nothing itself.
    virtual int ChooseChest(Hero& hero, int32_t gold, int32_t experience) = 0;
    // Moving stacks between a hero's army and the garrison of its player's construction.
    virtual void LeaveGuards(Hero& hero, OwnableConstruction& construction) = 0;
};

// Builds the two sides of an encounter and starts the battle (the Game picks the driver). An automatic
// battle may be over, and its result applied, when the call returns: callers touch nothing of the
// encounter afterwards.
class BattleStarter {
public:
    virtual ~BattleStarter() = default;
    virtual void HeroVsHero(Hero& attacker, Hero& defender) = 0;
    virtual void HeroVsCastle(Hero& attacker, MapConstruction& castle) = 0;
    virtual void HeroVsOwnable(Hero& hero, OwnableConstruction& construction) = 0;
    virtual void HeroVsMapItem(Hero& hero, MapItem& item) = 0;
    virtual void HeroVsMapGuard(Hero& hero, MapGuard& guard) = 0;
    virtual void HeroVsMapEvent(Hero& hero, MapEvent& event) = 0;
    // A visitable site's guards; when the hero wins, the site is visited again (now unguarded).
    virtual void HeroVsVisitableConstruction(Hero& hero, VisitableConstruction& site) = 0;
};

// The adventure map's side of a walk. OnHeroStep is told of each step the hero starts; the map then calls
// Hero::Step again, at once or when the step's animation ends. The headless stand-in plays nothing and
// calls nothing back: whoever drives the walk (a headless run, a test) calls Hero::Step itself.
class MoveFeedback {
public:
    virtual ~MoveFeedback() = default;
    virtual void OnHeroStep(Hero& hero, const PathStep& step) = 0;
    virtual void StopHeroFeedback(Hero& hero) = 0;
    virtual void UpdateAmbientAt(Hero& hero) = 0;
    virtual void ShowTeleport(Hero& hero, MapPoint from, MapPoint to) = 0;
    virtual void ShowMeeting(Hero& hero, Hero& other) = 0;
    virtual void PlayMapAnimation(uint32_t sprite, MapPoint cell) = 0;
    // The castle screen for the owner's current castle.
    virtual void ShowCastleView() = 0;
};

// What the computer players decide on the map.
class ComputerHeroHooks {
public:
    virtual ~ComputerHeroHooks() = default;
    virtual void MeetHeroes(Player& player, Hero& hero, Hero& other) = 0;
    virtual void OnHeroStopped(Player& player) = 0;
    // Buys what the budget allows; true when it bought any, and then the stack's count holds the number
    // bought.
    virtual bool RecruitFromDwelling(Player& player, Army& army, CreatureStack& stack) = 0;
    virtual void SetupUltimateSeek(Player& player) = 0;
    // A hero left the map while the computer player was current (one of its own, or an enemy one of its
    // heroes beat); the hero is off every list and about to go back to the pool.
    virtual void OnHeroVanquished(Player& player, Hero& hero) = 0;
    // A hero of a kingdom not at the screen opened a treasure chest: the computer takes the gold or the
    // experience in place of the chest's question.
    virtual void ProcessChest(Player& player, Hero& hero, TreasureChest& chest) = 0;
};

// The adventure spells the hero casts from the map (the Game installs the spell table's own,
// TableAdventureSpells).
class AdventureSpells {
public:
    virtual ~AdventureSpells() = default;
    // What casting the spell costs the hero, in spell points and in travel points.
    virtual int32_t ManaCost(int32_t spell, const Hero& hero) const = 0;
    // The spell's effect on the map; true when it took effect (and is then paid for). False for a spell
    // that is not cast on the map.
    virtual bool Cast(int32_t spell, Hero& hero) = 0;
};
