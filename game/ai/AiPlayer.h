#pragma once

// The computer-controlled kingdom: a Player whose turn plays itself, one step per frame inside the
// World's tick. Each frame one hero takes one planning decision or one step of its path; when every hero
// is done the kingdom may hire a hero, then serves its resource budget (what its castle plans reserved)
// and hands the turn on. It also answers the questions map objects put to a human: treasure chests,
// joining and buying creatures, hero meetings.
//
// Heroes are remembered by template id (the main hero, the heroes that activated their own cell this
// turn), never by address: a hero can leave the map inside any call that fights.
//
// The model never includes this folder: it creates computer players through the ComputerPlayers
// interface of game/model/program/GameServices.h and asks their hero hooks through VisitServices.h, both of which
// InstallComputerPlayers puts in place at start-up.

#include "game/ai/CastlePlan.h"
#include "game/ai/DangerMap.h"
#include "game/ai/DiscoveryList.h"
#include "game/ai/ResourceBudget.h"
#include "game/model/armies/Army.h"
#include "game/model/heroes/Player.h"

#include <cstdint>
#include <memory>
#include <vector>

class Castle;
class PathMap;
class ComputerHeroHooks;
class ComputerPlayers;
class Hero;
class TavernBuilding;
class TreasureChest;

inline constexpr uint16_t NoMainHero = 0xFFFF;

// 10 x attack + 8 x (defence + spell power) + 6 x knowledge of the hero's own primary skills.
uint32_t HeroWorth(const Hero& hero);

class AiPlayer final : public Player {
    ZV_TYPED_OBJECT(AiPlayer)
public:
    AiPlayer(int32_t typeByte, int32_t colour, int32_t faction, int32_t mapWidth, int32_t mapHeight);
    ~AiPlayer() override;

    // ---- The turn operations the World calls.
    void ProcessTurn(int32_t elapsed) override;
    int Kind() const override { return KindComputer; }
    // A computer's turn start: no news and no banner; the day's timed events, the main hero, the danger
    // map and this turn's castle plans.
    void OnTurnStart(bool newWeek, bool skipEvents) override;
    // A castle became this kingdom's: it gets a plan when it may still build today.
    void SelectCastle(Castle* castle) override;
    bool HasPendingVisibility() const override { return !NewlySeen().IsEmpty(); }

    // ---- Kingdom decisions.
    void SelectMainHero();
    uint32_t WantedHeroCount() const;
    TavernBuilding* ChooseHeroToRecruit();
    Castle* ChooseCastleForHero(Hero& hero);
    void SetupUltimateSeek();
    int32_t ResourceShortfall(int resource) const;
    bool WantsHeroMeeting(Hero& a, Hero& b) const;
    void MeetHeroes(Hero& a, Hero& b);
    void OnHeroVanquished(Hero& hero);

    // ---- Answers to the map objects' questions.
    bool RecruitFromDwelling(Army& army, CreatureStack& stack);
    // Puts a group into the army: into a free or same-kind slot, else after merging equal kinds, else in
    // place of the weakest stack when the group is worth strictly more. False when it is lost.
    static bool JoinGuard(Army& army, const CreatureStack& group);
    // A hero of level 15 or more takes the chest's gold for its kingdom, a younger one the experience.
    static void ProcessChest(Hero& hero, TreasureChest& chest);

    // ---- What the planning reads.
    ResourceBudget& Budget() { return m_budget; }
    const ResourceBudget& Budget() const { return m_budget; }
    DangerMap& Danger() { return m_danger; }
    Hero* MainHero() const;
    uint16_t MainHeroId() const { return m_mainHero; }
    MapPoint UltimateTarget() const { return m_ultimateTarget; }
    void SetUltimateTarget(MapPoint cell) { m_ultimateTarget = cell; }
    const std::vector<std::unique_ptr<CastlePlan>>& Plans() const { return m_plans; }
    // The flood map of every planning context, the danger map's floods included (SharedPathMap): a
    // flood is read only within the decision that asked for it, so one map serves every computer kingdom.
    PathMap& Paths();
    // The places its heroes may explore.
    DiscoveryList& Discovery() { return m_discovery; }
    // Whether the hero has activated what it stands on at this cell this turn; then its searches skip it.
    bool ActivatedHere(const Hero& hero) const;
    void NoteActivation(const Hero& hero);
    // Planning decisions of the current hero in this turn (a hero stops planning after 200).
    uint32_t DecisionsOfCurrentHero() const { return m_decisions; }
    uint64_t TotalDecisions() const { return m_totalDecisions; }
    // How many times a hero reached the decision limit and was made to wait.
    uint64_t DecisionLimitHits() const { return m_limitHits; }

    static constexpr uint32_t DecisionLimit = 200;

private:
    bool ProcessCurrentHero();
    void EndTurn();
    // True when this kingdom still plays and the hero of the template is still its current hero.
    bool StillPlaying(uint16_t heroId) const;

    ResourceBudget m_budget;
    DangerMap m_danger;
    std::vector<std::unique_ptr<CastlePlan>> m_plans;
    uint16_t m_mainHero = NoMainHero;
    MapPoint m_ultimateTarget = InvalidMapPoint;
    int32_t m_mapWidth;
    int32_t m_mapHeight;
    DiscoveryList m_discovery;
    struct Activation {
        uint16_t hero;
        MapPoint cell;
    };
    std::vector<Activation> m_activations;
    uint32_t m_decisions = 0;
    uint64_t m_totalDecisions = 0;
    uint64_t m_limitHits = 0;
    uint16_t m_decidingHero = NoMainHero;
};

// The computer players' factory and hero hooks, for the start-up and for tests that install them.
ComputerPlayers& AiComputerPlayersService();
ComputerHeroHooks& AiHeroHooksService();
// Installs the computer players into the model's services and their hero hooks into the visit services
// (for the life of the program).
void InstallComputerPlayers();
