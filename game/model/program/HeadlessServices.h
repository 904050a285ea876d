#pragma once

// The model's services as a run without the program's parts answers them: a tool, a benchmark or a test
// of the model. No dialog is shown, a question is answered No, a choice takes its first offer, a dialog
// that could change something changes nothing, no battle is fought and nothing is drawn or played. What
// the model itself does on the program's behalf is kept: the timed events are applied and a guarded
// site's battle goes to the installed battles.
//
// Installed<Interface>() answers one shared stand-in of these for a slot left empty; tests derive their
// fakes from them and override what they watch. The program never installs one: every stand-in is a
// HeadlessService, and ServicesLeftHeadless names each slot that a started program has not filled with its
// own.

#include "game/model/castles/CastleServices.h"
#include "game/model/mapobjects/VisitServices.h"
#include "game/model/program/GameServices.h"
#include "game/model/spells/SpellServices.h"

#include <string_view>
#include <vector>

// What every stand-in is, so that a check can tell it from the program's own implementation.
class HeadlessService {
public:
    virtual ~HeadlessService() = default;
};

class NullModelDialogs : public ModelDialogs, public virtual HeadlessService {
public:
    void ShowMessage(int32_t colour, const String& title, const String& text) override;
    int AskGuards(const String& siteName, const Army& guards, int32_t colour, int32_t mode) override;
    int ChooseLevelUpSkill(Hero& hero, const LevelUpChoice& choice) override;
    void ShowNewWeek(int32_t colour, const WeekInfo& week) override;
    void MakeRoom(Hero& hero, const CreatureStack& group) override;
    void ShowNecromancy(int32_t colour, CreatureId creature, int32_t count) override;
    void ShowCapturedArtifacts(Hero& hero, const std::vector<uint16_t>& artifacts) override;
};

class NullModelGame : public ModelGame, public virtual HeadlessService {
public:
    void ShowVanquished(int32_t colour) override;
    void OnDefeat(bool endGame) override;
    void OnVictory() override;
    void OnPlayerTurn(Player& player, bool isActiveHuman) override;
    void ShowTurnNotice(Player& player, bool underAttack) override;
    void OnHeroAdded(Player& player) override;
    void OnHeroRemoved(Player& player, const Hero& hero) override;
    void OnCastleAdded(Player& player) override;
    void OnCastleRemoved(Player& player) override;
    void ShowMapMessage(const String& text) override;
    void CenterOnHero(Hero& hero) override;
    void ShowFloatingText(const String& text, int32_t x, int32_t y) override;
    void PlaySound(int32_t soundId) override;
    void StartSiteBattle(Hero& hero, VisitableConstruction& site) override;
    void ApplyTimedEvents(Player& player) override;
};

class NullVisitDialogs : public VisitDialogs, public virtual HeadlessService {
public:
    int Ask(int32_t colour, const String& title, const String& text) override;
    void ShowSpriteMessage(int32_t colour, const String& title, const String& text, uint32_t sprite) override;
    void ShowRewards(Hero& hero, const String& title, const String& text, const RewardItemList& items) override;
    void ShowPuzzle(Player& player, int newlyRevealed) override;
    void ShowWitchHut(int32_t skill, int32_t colour) override;
    void ShowArtifactInfo(uint16_t artifact, Hero& hero) override;
    int Recruit(CreatureStack& stack, Army& target, int32_t colour) override;
    int ChooseChest(Hero& hero, int32_t gold, int32_t experience) override;
    void LeaveGuards(Hero& hero, OwnableConstruction& construction) override;
};

class NullSpellDialogs : public SpellDialogs, public virtual HeadlessService {
public:
    int SelectCastle(const std::vector<Castle*>& castles, const String& title, const String& confirm) override;
};

class NullCastleGame : public CastleGame, public virtual HeadlessService {
public:
    void ShowCastle(Castle& castle) override;
};

class NullMoveFeedback : public MoveFeedback, public virtual HeadlessService {
public:
    void OnHeroStep(Hero& hero, const PathStep& step) override;
    void StopHeroFeedback(Hero& hero) override;
    void UpdateAmbientAt(Hero& hero) override;
    void ShowTeleport(Hero& hero, MapPoint from, MapPoint to) override;
    void ShowMeeting(Hero& hero, Hero& other) override;
    void PlayMapAnimation(uint32_t sprite, MapPoint cell) override;
    void ShowCastleView() override;
};

class NullSpellFeedback : public SpellFeedback, public virtual HeadlessService {
public:
    void ShowTeleport(Hero& hero, MapPoint from, MapPoint to) override;
};

class NullBattleStarter : public BattleStarter, public virtual HeadlessService {
public:
    void HeroVsHero(Hero& attacker, Hero& defender) override;
    void HeroVsCastle(Hero& attacker, MapConstruction& castle) override;
    void HeroVsOwnable(Hero& hero, OwnableConstruction& construction) override;
    void HeroVsMapItem(Hero& hero, MapItem& item) override;
    void HeroVsMapGuard(Hero& hero, MapGuard& guard) override;
    void HeroVsMapEvent(Hero& hero, MapEvent& event) override;
    void HeroVsVisitableConstruction(Hero& hero, VisitableConstruction& site) override;
};

class NullComputerHeroHooks : public ComputerHeroHooks, public virtual HeadlessService {
public:
    void MeetHeroes(Player& player, Hero& hero, Hero& other) override;
    void OnHeroStopped(Player& player) override;
    bool RecruitFromDwelling(Player& player, Army& army, CreatureStack& stack) override;
    void SetupUltimateSeek(Player& player) override;
    void OnHeroVanquished(Player& player, Hero& hero) override;
};

// The slots of the services that a running program must fill with its own implementations, each named
// after its interface, that are empty or hold a headless stand-in: none in a started program.
std::vector<std::string_view> ServicesLeftHeadless(const ModelServices& services);
