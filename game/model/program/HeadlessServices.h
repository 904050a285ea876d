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
    void ShowMessage(int32_t, const String&, const String&) override { }
    int AskGuards(const String&, const Army&, int32_t, int32_t) override { return DialogNo; }
    int ChooseLevelUpSkill(Hero&, const LevelUpChoice& choice) override { return choice.firstSkill; }
    void ShowNewWeek(int32_t, const WeekInfo&) override { }
    void MakeRoom(Hero&, const CreatureStack&) override { }
    void ShowNecromancy(int32_t, CreatureId, int32_t) override { }
    void ShowCapturedArtifacts(Hero&, const std::vector<uint16_t>&) override { }
};

class NullModelGame : public ModelGame, public virtual HeadlessService {
public:
    void ShowVanquished(int32_t) override { }
    void OnDefeat(bool) override { }
    void OnVictory() override { }
    void OnPlayerTurn(Player&, bool) override { }
    void ShowTurnNotice(Player&, bool) override { }
    void OnHeroAdded(Player&) override { }
    void OnHeroRemoved(Player&, const Hero&) override { }
    void OnCastleAdded(Player&) override { }
    void OnCastleRemoved(Player&) override { }
    void ShowMapMessage(const String&) override { }
    void CenterOnHero(Hero&) override { }
    void ShowFloatingText(const String&, int32_t, int32_t) override { }
    void PlaySound(int32_t) override { }
    void StartSiteBattle(Hero& hero, VisitableConstruction& site) override;
    void ApplyTimedEvents(Player& player) override;
};

class NullVisitDialogs : public VisitDialogs, public virtual HeadlessService {
public:
    int Ask(int32_t, const String&, const String&) override { return DialogNo; }
    void ShowSpriteMessage(int32_t, const String&, const String&, uint32_t) override { }
    void ShowRewards(Hero&, const String&, const String&, const RewardItemList&) override { }
    void ShowPuzzle(Player&, int) override { }
    void ShowWitchHut(int32_t, int32_t) override { }
    void ShowArtifactInfo(uint16_t, Hero&) override { }
    int Recruit(CreatureStack&, Army&, int32_t) override { return DialogCancel; }
    int ChooseChest(Hero&, int32_t, int32_t) override { return ChestGold; }
    void LeaveGuards(Hero&, OwnableConstruction&) override { }
};

class NullSpellDialogs : public SpellDialogs, public virtual HeadlessService {
public:
    int SelectCastle(const std::vector<Castle*>&, const String&, const String&) override { return -1; }
};

class NullCastleGame : public CastleGame, public virtual HeadlessService {
public:
    void ShowCastle(Castle&) override { }
};

class NullMoveFeedback : public MoveFeedback, public virtual HeadlessService {
public:
    void OnHeroStep(Hero&, const PathStep&) override { }
    void StopHeroFeedback(Hero&) override { }
    void UpdateAmbientAt(Hero&) override { }
    void ShowTeleport(Hero&, MapPoint, MapPoint) override { }
    void ShowMeeting(Hero&, Hero&) override { }
    void PlayMapAnimation(uint32_t, MapPoint) override { }
    void ShowCastleView() override { }
};

class NullSpellFeedback : public SpellFeedback, public virtual HeadlessService {
public:
    void ShowTeleport(Hero&, MapPoint, MapPoint) override { }
};

class NullBattleStarter : public BattleStarter, public virtual HeadlessService {
public:
    void HeroVsHero(Hero&, Hero&) override { }
    void HeroVsCastle(Hero&, MapConstruction&) override { }
    void HeroVsOwnable(Hero&, OwnableConstruction&) override { }
    void HeroVsMapItem(Hero&, MapItem&) override { }
    void HeroVsMapGuard(Hero&, MapGuard&) override { }
    void HeroVsMapEvent(Hero&, MapEvent&) override { }
    void HeroVsVisitableConstruction(Hero&, VisitableConstruction&) override { }
};

class NullComputerHeroHooks : public ComputerHeroHooks, public virtual HeadlessService {
public:
    void MeetHeroes(Player&, Hero&, Hero&) override { }
    void OnHeroStopped(Player&) override { }
    bool RecruitFromDwelling(Player&, Army&, CreatureStack&) override { return false; }
    void SetupUltimateSeek(Player&) override { }
    void OnHeroVanquished(Player&, Hero&) override { }
    void ProcessChest(Player&, Hero&, TreasureChest&) override { }
};

// The slots of the services that a running program must fill with its own implementations, each named
// after its interface, that are empty or hold a headless stand-in: none in a started program.
std::vector<std::string_view> ServicesLeftHeadless(const ModelServices& services);
