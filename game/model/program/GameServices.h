#pragma once

// What the game model asks of the parts of the program above it: dialogs, the adventure screen's
// feedback, sounds, battles and the computer players. The model defines these small interfaces and calls
// them; the folders above implement them and the start-up installs them, so the model never includes
// dialogs, screens, combat or the computer players.
//
// Every method is the implementer's to answer: an interface has no bodies of its own, so a program part
// that forgets one does not build. What a run without the program's parts needs (a tool, a benchmark, a
// model test: no dialog shown, a question answered No, a choice taking its first offer) lives in the
// stand-ins of HeadlessServices.h, which the program never installs; tests derive their fakes from them.
// Every service of the model, these and those of the visits (VisitServices.h), the castles
// (CastleServices.h) and the spells (SpellServices.h), is installed in the one ModelServices below.

#include "game/model/armies/Army.h"
#include "game/model/heroes/LevelUpChoice.h"
#include "game/model/world/WeekInfo.h"
#include "vuvoz/base/String.h"
#include "vuvoz/ui/Dialog.h"

#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

class AdventureSpells;
class BattleStarter;
class CastleGame;
class ComputerHeroHooks;
class GameObjectDatabase;
class GameRandom;
class Hero;
class MoveFeedback;
class Player;
class Settings;
class SpellDialogs;
class SpellFeedback;
class VisitDialogs;
class VisitableConstruction;
class World;

// The modal dialogs the model opens. Results are the dialog button ids (DialogYes, DialogNo, ...).
class ModelDialogs {
public:
    virtual ~ModelDialogs() = default;
    // A message with a title (empty for none) in the colour of the player concerned.
    virtual void ShowMessage(int32_t colour, const String& title, const String& text) = 0;
    // The guards of a site: DialogYes means fight.
    virtual int AskGuards(const String& siteName, const Army& guards, int32_t colour, int32_t mode) = 0;
    // The level-up dialog; answers the skill the player took: the first offer when the player only
    // confirms, -1 when nothing was offered.
    virtual int ChooseLevelUpSkill(Hero& hero, const LevelUpChoice& choice) = 0;
    virtual void ShowNewWeek(int32_t colour, const WeekInfo& week) = 0;
    // Lets the player rearrange the army for a group that found no room; the group counts as delivered.
    virtual void MakeRoom(Hero& hero, const CreatureStack& group) = 0;
    virtual void ShowNecromancy(int32_t colour, CreatureId creature, int32_t count) = 0;
    virtual void ShowCapturedArtifacts(Hero& hero, const std::vector<uint16_t>& artifacts) = 0;
};

// The Game's and the adventure screen's side of play.
class ModelGame {
public:
    virtual ~ModelGame() = default;
    virtual void ShowVanquished(int32_t colour) = 0;
    virtual void OnDefeat(bool endGame) = 0;
    virtual void OnVictory() = 0;
    virtual void OnPlayerTurn(Player& player, bool isActiveHuman) = 0;
    virtual void ShowTurnNotice(Player& player, bool underAttack) = 0;
    virtual void OnHeroAdded(Player& player) = 0;
    // The hero has left the player's list; it still stands where it was seen last.
    virtual void OnHeroRemoved(Player& player, const Hero& hero) = 0;
    virtual void OnCastleAdded(Player& player) = 0;
    virtual void OnCastleRemoved(Player& player) = 0;
    virtual void ShowMapMessage(const String& text) = 0;
    virtual void CenterOnHero(Hero& hero) = 0;
    virtual void ShowFloatingText(const String& text, int32_t x, int32_t y) = 0;
    virtual void PlaySound(int32_t soundId) = 0;
    // Builds the two sides of a hero fighting a site's guards and starts the battle: the installed
    // battles' HeroVsVisitableConstruction.
    virtual void StartSiteBattle(Hero& hero, VisitableConstruction& site) = 0;
    // The day's timed events for a player at its turn start: World::ApplyTimedEvents of the installed
    // World. A fake that only watches must still run them.
    virtual void ApplyTimedEvents(Player& player) = 0;
};

// What the computer players add: the model creates them and hands their hero hooks over through this.
class ComputerPlayers {
public:
    virtual ~ComputerPlayers() = default;
    // A computer player for a scenario slot; null when it cannot be made.
    virtual std::unique_ptr<Player> Create(int32_t typeByte, int32_t colour, int32_t faction, int32_t width,
                                           int32_t height) = 0;
    // Puts a group into a computer hero's army; 1 when it joined, 0 when it is lost.
    virtual int JoinGuard(Player& player, Army& army, const CreatureStack& group) = 0;
};

// The spell table's answers the hero code needs.
class SpellRules {
public:
    virtual ~SpellRules() = default;
    // The spell's level, 0-4.
    virtual int SpellLevel(int32_t spell) const = 0;
};

// The installed services. The Game installs its own at start-up, the program the upper folders'
// (InstallProgramParts); a started program holds one of its own in every slot. A pointer may be null only
// where no program runs (tools, benchmarks, tests): the model then uses the interface's headless stand-in
// (or, for the computer players and the spell rules, does without).
struct ModelServices {
    // The game under way.
    World* world = nullptr;
    GameObjectDatabase* database = nullptr;
    // The command line's show-enemy-turn flag lets a human see what every player sees.
    const Settings* settings = nullptr;
    // The dialogs of the model, of visits and of spells.
    ModelDialogs* dialogs = nullptr;
    VisitDialogs* visitDialogs = nullptr;
    SpellDialogs* spellDialogs = nullptr;
    // The Game's and the adventure screen's side of play, of castles, of walks and of spells.
    ModelGame* game = nullptr;
    CastleGame* castleGame = nullptr;
    MoveFeedback* feedback = nullptr;
    SpellFeedback* spellFeedback = nullptr;
    BattleStarter* battles = nullptr;
    // The computer players and their hero hooks.
    ComputerPlayers* computers = nullptr;
    ComputerHeroHooks* computerHooks = nullptr;
    // The spell table's answers and the adventure spells cast from the map.
    SpellRules* spells = nullptr;
    AdventureSpells* adventureSpells = nullptr;
};

ModelServices& Services();

// The member of ModelServices that holds each interface with a stand-in.
constexpr auto ServiceSlot(ModelDialogs*)
{
    return &ModelServices::dialogs;
}
constexpr auto ServiceSlot(VisitDialogs*)
{
    return &ModelServices::visitDialogs;
}
constexpr auto ServiceSlot(SpellDialogs*)
{
    return &ModelServices::spellDialogs;
}
constexpr auto ServiceSlot(ModelGame*)
{
    return &ModelServices::game;
}
constexpr auto ServiceSlot(CastleGame*)
{
    return &ModelServices::castleGame;
}
constexpr auto ServiceSlot(MoveFeedback*)
{
    return &ModelServices::feedback;
}
constexpr auto ServiceSlot(SpellFeedback*)
{
    return &ModelServices::spellFeedback;
}
constexpr auto ServiceSlot(BattleStarter*)
{
    return &ModelServices::battles;
}
constexpr auto ServiceSlot(ComputerHeroHooks*)
{
    return &ModelServices::computerHooks;
}
constexpr auto ServiceSlot(AdventureSpells*)
{
    return &ModelServices::adventureSpells;
}

// The shared stand-in of each interface for a slot left empty (HeadlessServices.cpp): the headless one,
// or for the adventure spells the spell table's own, which the Game also installs.
ModelDialogs& StandInFor(ModelDialogs*);
VisitDialogs& StandInFor(VisitDialogs*);
SpellDialogs& StandInFor(SpellDialogs*);
ModelGame& StandInFor(ModelGame*);
CastleGame& StandInFor(CastleGame*);
MoveFeedback& StandInFor(MoveFeedback*);
SpellFeedback& StandInFor(SpellFeedback*);
BattleStarter& StandInFor(BattleStarter*);
ComputerHeroHooks& StandInFor(ComputerHeroHooks*);
AdventureSpells& StandInFor(AdventureSpells*);

// Never null: the installed interface, or its stand-in.
template <class Interface>
Interface& Installed()
{
    Interface* installed = Services().*ServiceSlot(static_cast<Interface*>(nullptr));
    return installed ? *installed : StandInFor(static_cast<Interface*>(nullptr));
}

// The one game generator: the World's when a World is installed; otherwise a spare one (only code that
// runs with no game at all, such as tools, ever reaches it).
GameRandom& Dice();

// Installs services for the life of the object and restores what was there before: all of them as given,
// or the ones installed now with the changes a function makes to them.
class ScopedServices {
public:
    explicit ScopedServices(const ModelServices& services) : m_saved(Services()) { Services() = services; }
    template <class Change>
    requires std::is_invocable_v<Change, ModelServices&>
    explicit ScopedServices(Change change) : m_saved(Services()) { change(Services()); }
    ~ScopedServices() { Services() = m_saved; }
    ScopedServices(const ScopedServices&) = delete;
    ScopedServices& operator=(const ScopedServices&) = delete;

private:
    ModelServices m_saved;
};
