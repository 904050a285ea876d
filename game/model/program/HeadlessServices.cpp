#include "game/model/program/HeadlessServices.h"

#include "game/model/spells/TableAdventureSpells.h"
#include "game/model/world/World.h"

// ---- The model's dialogs: nothing shown; a question answered No, a level-up taking its first offer.

void NullModelDialogs::ShowMessage(int32_t, const String&, const String&) {}
int NullModelDialogs::AskGuards(const String&, const Army&, int32_t, int32_t) { return DialogNo; }
int NullModelDialogs::ChooseLevelUpSkill(Hero&, const LevelUpChoice& choice) { return choice.firstSkill; }
void NullModelDialogs::ShowNewWeek(int32_t, const WeekInfo&) {}
void NullModelDialogs::MakeRoom(Hero&, const CreatureStack&) {}
void NullModelDialogs::ShowNecromancy(int32_t, CreatureId, int32_t) {}
void NullModelDialogs::ShowCapturedArtifacts(Hero&, const std::vector<uint16_t>&) {}

// ---- The Game's side: nothing shown or played; the World's own work still done.

void NullModelGame::ShowVanquished(int32_t) {}
void NullModelGame::OnDefeat(bool) {}
void NullModelGame::OnVictory() {}
void NullModelGame::OnPlayerTurn(Player&, bool) {}
void NullModelGame::ShowTurnNotice(Player&, bool) {}
void NullModelGame::OnHeroAdded(Player&) {}
void NullModelGame::OnHeroRemoved(Player&, const Hero&) {}
void NullModelGame::OnCastleAdded(Player&) {}
void NullModelGame::OnCastleRemoved(Player&) {}
void NullModelGame::ShowMapMessage(const String&) {}
void NullModelGame::CenterOnHero(Hero&) {}
void NullModelGame::ShowFloatingText(const String&, int32_t, int32_t) {}
void NullModelGame::PlaySound(int32_t) {}

void NullModelGame::StartSiteBattle(Hero& hero, VisitableConstruction& site)
{
    Installed<BattleStarter>().HeroVsVisitableConstruction(hero, site);
}

void NullModelGame::ApplyTimedEvents(Player& player)
{
    if (World* world = Services().world)
        world->ApplyTimedEvents(player);
}

// ---- The visits' dialogs: a question answered No, the chest's gold taken, nothing bought or moved.

int NullVisitDialogs::Ask(int32_t, const String&, const String&) { return DialogNo; }
void NullVisitDialogs::ShowSpriteMessage(int32_t, const String&, const String&, uint32_t) {}
void NullVisitDialogs::ShowRewards(Hero&, const String&, const String&, const RewardItemList&) {}
void NullVisitDialogs::ShowPuzzle(Player&, int) {}
void NullVisitDialogs::ShowWitchHut(int32_t, int32_t) {}
void NullVisitDialogs::ShowArtifactInfo(uint16_t, Hero&) {}
int NullVisitDialogs::Recruit(CreatureStack&, Army&, int32_t) { return DialogCancel; }
int NullVisitDialogs::ChooseChest(Hero&, int32_t, int32_t) { return ChestGold; }
void NullVisitDialogs::LeaveGuards(Hero&, OwnableConstruction&) {}

int NullSpellDialogs::SelectCastle(const std::vector<Castle*>&, const String&, const String&) { return -1; }

void NullCastleGame::ShowCastle(Castle&) {}

// ---- The map's feedback: nothing played, and no step called back.

void NullMoveFeedback::OnHeroStep(Hero&, const PathStep&) {}
void NullMoveFeedback::StopHeroFeedback(Hero&) {}
void NullMoveFeedback::UpdateAmbientAt(Hero&) {}
void NullMoveFeedback::ShowTeleport(Hero&, MapPoint, MapPoint) {}
void NullMoveFeedback::ShowMeeting(Hero&, Hero&) {}
void NullMoveFeedback::PlayMapAnimation(uint32_t, MapPoint) {}
void NullMoveFeedback::ShowCastleView() {}

void NullSpellFeedback::ShowTeleport(Hero&, MapPoint, MapPoint) {}

// ---- No battle is fought.

void NullBattleStarter::HeroVsHero(Hero&, Hero&) {}
void NullBattleStarter::HeroVsCastle(Hero&, MapConstruction&) {}
void NullBattleStarter::HeroVsOwnable(Hero&, OwnableConstruction&) {}
void NullBattleStarter::HeroVsMapItem(Hero&, MapItem&) {}
void NullBattleStarter::HeroVsMapGuard(Hero&, MapGuard&) {}
void NullBattleStarter::HeroVsMapEvent(Hero&, MapEvent&) {}
void NullBattleStarter::HeroVsVisitableConstruction(Hero&, VisitableConstruction&) {}

// ---- No computer player decides anything.

void NullComputerHeroHooks::MeetHeroes(Player&, Hero&, Hero&) {}
void NullComputerHeroHooks::OnHeroStopped(Player&) {}
bool NullComputerHeroHooks::RecruitFromDwelling(Player&, Army&, CreatureStack&) { return false; }
void NullComputerHeroHooks::SetupUltimateSeek(Player&) {}
void NullComputerHeroHooks::OnHeroVanquished(Player&, Hero&) {}

// ---- The shared stand-ins.

ModelDialogs& StandInFor(ModelDialogs*)
{
    static NullModelDialogs standIn;
    return standIn;
}

VisitDialogs& StandInFor(VisitDialogs*)
{
    static NullVisitDialogs standIn;
    return standIn;
}

SpellDialogs& StandInFor(SpellDialogs*)
{
    static NullSpellDialogs standIn;
    return standIn;
}

ModelGame& StandInFor(ModelGame*)
{
    static NullModelGame standIn;
    return standIn;
}

CastleGame& StandInFor(CastleGame*)
{
    static NullCastleGame standIn;
    return standIn;
}

MoveFeedback& StandInFor(MoveFeedback*)
{
    static NullMoveFeedback standIn;
    return standIn;
}

SpellFeedback& StandInFor(SpellFeedback*)
{
    static NullSpellFeedback standIn;
    return standIn;
}

BattleStarter& StandInFor(BattleStarter*)
{
    static NullBattleStarter standIn;
    return standIn;
}

ComputerHeroHooks& StandInFor(ComputerHeroHooks*)
{
    static NullComputerHeroHooks standIn;
    return standIn;
}

// Casting from the map is the model's own work, with or without a program around it.
AdventureSpells& StandInFor(AdventureSpells*) { return TheTableAdventureSpells(); }

// ---- The check of a started program.

namespace {

// Empty, or one of the stand-ins above (or a fake made from one).
template <class Interface>
bool LeftHeadless(const Interface* service)
{
    return service == nullptr || dynamic_cast<const HeadlessService*>(service) != nullptr;
}

}  // namespace

std::vector<std::string_view> ServicesLeftHeadless(const ModelServices& services)
{
    std::vector<std::string_view> left;
    auto check = [&left](bool headless, std::string_view name) {
        if (headless)
            left.push_back(name);
    };
    check(services.world == nullptr, "World");
    check(services.database == nullptr, "GameObjectDatabase");
    check(services.settings == nullptr, "Settings");
    check(LeftHeadless(services.dialogs), "ModelDialogs");
    check(LeftHeadless(services.visitDialogs), "VisitDialogs");
    check(LeftHeadless(services.spellDialogs), "SpellDialogs");
    check(LeftHeadless(services.game), "ModelGame");
    check(LeftHeadless(services.castleGame), "CastleGame");
    check(LeftHeadless(services.feedback), "MoveFeedback");
    check(LeftHeadless(services.spellFeedback), "SpellFeedback");
    check(LeftHeadless(services.battles), "BattleStarter");
    check(services.computers == nullptr, "ComputerPlayers");
    check(LeftHeadless(services.computerHooks), "ComputerHeroHooks");
    check(services.spells == nullptr, "SpellRules");
    check(services.adventureSpells == nullptr, "AdventureSpells");
    return left;
}
