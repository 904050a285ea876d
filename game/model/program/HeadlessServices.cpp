#include "game/model/program/HeadlessServices.h"

#include "game/model/spells/TableAdventureSpells.h"
#include "game/model/world/World.h"

// ---- What the model itself does on the program's behalf.

void NullModelGame::StartSiteBattle(Hero& hero, VisitableConstruction& site)
{
    // With the battle slot empty this ends in NullBattleStarter, which does nothing.
    Installed<BattleStarter>().HeroVsVisitableConstruction(hero, site);
}

void NullModelGame::ApplyTimedEvents(Player& player)
{
    if (World* world = Services().world)
        world->ApplyTimedEvents(player);
}

// ---- The shared stand-ins.

namespace {

template <class Stand>
Stand& Shared()
{
    static Stand standIn;
    return standIn;
}

}  // namespace

// The pointer only selects the overload by its type and is never read, so null will do.
ModelDialogs& StandInFor(ModelDialogs*)
{
    return Shared<NullModelDialogs>();
}
VisitDialogs& StandInFor(VisitDialogs*)
{
    return Shared<NullVisitDialogs>();
}
SpellDialogs& StandInFor(SpellDialogs*)
{
    return Shared<NullSpellDialogs>();
}
ModelGame& StandInFor(ModelGame*)
{
    return Shared<NullModelGame>();
}
CastleGame& StandInFor(CastleGame*)
{
    return Shared<NullCastleGame>();
}
MoveFeedback& StandInFor(MoveFeedback*)
{
    return Shared<NullMoveFeedback>();
}
SpellFeedback& StandInFor(SpellFeedback*)
{
    return Shared<NullSpellFeedback>();
}
BattleStarter& StandInFor(BattleStarter*)
{
    return Shared<NullBattleStarter>();
}
ComputerHeroHooks& StandInFor(ComputerHeroHooks*)
{
    return Shared<NullComputerHeroHooks>();
}

// Casting from the map is the model's own work, with or without a program around it.
AdventureSpells& StandInFor(AdventureSpells*)
{
    return TheTableAdventureSpells();
}

// ---- The check of a started program.

namespace {

// Empty, or one of the stand-ins above (or a fake made from one).
template <class Interface>
bool LeftHeadless(const Interface* service)
{
    // The interface and HeadlessService are unrelated bases, so it takes a run-time cast to get
    // from one to the other.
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
